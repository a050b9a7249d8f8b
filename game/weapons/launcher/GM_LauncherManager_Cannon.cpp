/*
 * Builds the cannon's arcing shells and an equal number of blasts, and swaps a shell for a blast
 * when it hits. The shell's charge power and the weapon's owner travel with it to the hit, where
 * ApplyImpact hands them to the blast. The shell ends whether or not a blast was free.
 */
#include "game/weapons/launcher/GM_LauncherManager_Cannon.h"

#include "collision/PL_CollisionManager.h"
#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Cannon.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Launcher.h"
#include "game/weapons/launcher/GM_LauncherImpactCannon.h"
#include "game/weapons/launcher/GM_LauncherMaterials.h"
#include "game/weapons/launcher/GM_LauncherProjectile_Cannon.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"

void gmLauncherManager_Cannon::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  StartWeapons(attribute, weaponCount, {false, 0.75f, true}, true);
  const qorString material = GetWeaponMaterial();
  // Every shell gets a logic object of its own, but all of them read this one arc tuning; it is
  // null when sub-logic 0 is missing or of another kind.
  const auto* arc = dynamic_cast<const gmWeaponLogicAttributeArtillery*>(SubLogic(0));
  for (int i = 0; i < projectileCount; ++i)
    AddLauncherProjectile(new gmLauncherProjectile_Cannon(m_bulletEffect), new gmWeaponLogicArtillery(arc), material);
  const gmWeaponLogicAttribute_Launcher* launcher = GetLauncherAttribute();
  // The blast's damage is entry 1 of the launcher tuning, not entry 0, and it is null if that
  // entry is not cannon damage.
  const auto* damage =
      launcher != nullptr ? dynamic_cast<const gmWeaponDamageAttribute_Cannon*>(launcher->GetDamage(1)) : nullptr;
  plCollisionMaterial* area = gmLauncherMaterials::Find(gmCollisionEntityName::c_strPlayerAreaWeapon);
  for (int i = 0; i < projectileCount; ++i) {
    auto* impact = new gmLauncherImpactCannon(m_impactEffect);
    impact->CreateCollisionData(area);
    impact->SetDamageAttribute(damage);
    AddImpact(impact);
  }
}

void gmLauncherManager_Cannon::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event,
                                           gmWeaponProjectileBase2* projectile) {
  if (auto* impact = static_cast<gmLauncherImpactCannon*>(ReserveImpact())) {
    const auto* shell = dynamic_cast<const gmLauncherProjectile*>(projectile);
    // The owner and power are set before Start, so they are in place when the blast begins. A
    // projectile that is not a launcher projectile counts as fully charged, 1.0.
    impact->SetData(OwnerOf(projectile), shell != nullptr ? shell->GetChargePower() : 1.0f);
    impact->Start(GetImpactLength(), event.position, Onto(mlVectorX, event.normal));
  }
  EndProjectile(projectile);
}
