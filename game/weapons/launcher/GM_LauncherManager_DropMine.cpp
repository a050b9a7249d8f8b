/*
 * Builds the bouncing throws and the larger stock of mines they turn into, and lays a mine where a
 * throw comes to its end. ApplyImpact starts the mine with the tuned duration, then decides from
 * the throw's bounces and the ground's slope whether it waits or goes off at once. CanFire lets
 * the weapon ask beforehand whether a mine is left.
 */
#include "game/weapons/launcher/GM_LauncherManager_DropMine.h"

#include "game/actors/GM_MorphonActor.h"
#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Mine.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Launcher.h"
#include "game/weapons/launcher/GM_LauncherImpactDropMine.h"
#include "game/weapons/launcher/GM_LauncherMaterials.h"
#include "game/weapons/launcher/GM_LauncherProjectile_DropMine.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"

void gmLauncherManager_DropMine::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  StartWeapons(attribute, weaponCount, {true, 1.0f, true}, true);
  const qorString material = GetWeaponMaterial();
  const auto* arc = dynamic_cast<const gmWeaponLogicAttributeArtillery*>(SubLogic(0));
  for (int i = 0; i < projectileCount; ++i) {
    auto* mine = new gmLauncherProjectile_DropMine(m_bulletEffect);
    mine->SetRebound(c_rebound, c_bounceLimit);
    AddLauncherProjectile(mine, new gmWeaponLogicArtillery(arc), material);
  }
  const gmWeaponLogicAttribute_Launcher* launcher = GetLauncherAttribute();
  const auto* damage =
      launcher != nullptr ? dynamic_cast<const gmWeaponDamageAttribute_Mine*>(launcher->GetDamage(0)) : nullptr;
  plCollisionMaterial* detector = gmLauncherMaterials::Find(gmCollisionEntityName::c_strCreatureDetector);
  // Mines outlast their throws, so there are more of them: 4 projectiles give 20 mines.
  for (int i = 0; i < projectileCount + c_extraMines; ++i) {
    auto* mine = new gmLauncherImpactDropMine(m_impactEffect);
    mine->CreateCollisionData(detector);
    mine->SetAttributes(attribute, damage);
    AddImpact(mine);
  }
}

bool gmLauncherManager_DropMine::CanFire() const {
  // This looks at the pool without reserving anything. A mine free at firing may be taken by
  // another throw before this one lands, which is why ApplyImpact tests for null again.
  return GetImpactPool() != nullptr && GetImpactPool()->GetFirstFreeImpact() != nullptr;
}

float gmLauncherManager_DropMine::SlopeLimitOf(const gmCreatureBase* owner) {
  // The cast gives null for a null owner as well, so a throw without an owner gets the limit 0.
  const auto* robot = dynamic_cast<const gmMorphonCreature*>(owner);
  return robot != nullptr ? gmMorphonActor::WalkableSlopeCosine(robot->GetCharacterId()) : 0.0f;
}

void gmLauncherManager_DropMine::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event,
                                             gmWeaponProjectileBase2* projectile) {
  if (auto* mine = static_cast<gmLauncherImpactDropMine*>(ReserveImpact())) {
    gmCreatureBase* owner = OwnerOf(projectile);
    mine->SetData(owner);
    mine->SetWeaponType(gmWeaponTypes::WeaponType_DropMine);
    const gmWeaponLogicAttribute_Launcher* launcher = GetLauncherAttribute();
    mine->Start2(launcher != nullptr ? launcher->duration : 0.0f, event.position, event.normal);
    const auto* thrown = dynamic_cast<const gmLauncherProjectile_DropMine*>(projectile);
    // The bounce count is read while the throw is still live, before EndProjectile returns it to
    // the pool.
    const bool bounced = thrown != nullptr && thrown->GetBounceCount() >= 1;
    const bool stopped = thrown != nullptr && thrown->GetBounceCount() == 0 && thrown->IsStopped();
    // With a limit of 0.7, a bounced throw landing where normal.z is 0.5 goes off, and at 0.8 it
    // waits. With the limit 0 only a surface facing downward meets the first test. A throw that
    // has neither bounced nor been stopped waits on any slope.
    if ((bounced && event.normal.z < SlopeLimitOf(owner)) || stopped) mine->SetExploding();
  }
  EndProjectile(projectile);
}
