/*
 * Fills equal pools of arcing shots and scrambling impacts, and starts one impact where a shot
 * strikes. The hit passes from the projectile to ApplyImpact, which hands the impact the shooter
 * and the charge before starting it at the hit position.
 */
#include "game/weapons/launcher/GM_LauncherManager_Scrambler.h"

#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"
#include "game/weapons/launcher/GM_LauncherImpactScrambler.h"
#include "game/weapons/launcher/GM_LauncherMaterials.h"
#include "game/weapons/launcher/GM_LauncherProjectile_Scrambler.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"

void gmLauncherManager_Scrambler::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  StartWeapons(attribute, weaponCount, {true, 1.0f, true}, true);
  const qorString material = GetWeaponMaterial();
  const auto* arc = dynamic_cast<const gmWeaponLogicAttributeArtillery*>(SubLogic(0));
  for (int i = 0; i < projectileCount; ++i)
    AddLauncherProjectile(new gmLauncherProjectile_Scrambler(m_bulletEffect), new gmWeaponLogicArtillery(arc),
                          material);
  plCollisionMaterial* area = gmLauncherMaterials::Find(gmCollisionEntityName::c_strPlayerAreaWeapon);
  // One impact for each projectile; each gets the same collision material, which is null if the
  // lookup found none.
  for (int i = 0; i < projectileCount; ++i) {
    auto* impact = new gmLauncherImpactScrambler(m_impactEffect);
    impact->CreateCollisionData(area);
    AddImpact(impact);
  }
}

void gmLauncherManager_Scrambler::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event,
                                              gmWeaponProjectileBase2* projectile) {
  // The shot finishes through its own states.
  auto* impact = static_cast<gmLauncherImpactScrambler*>(ReserveImpact());
  // With no impact free the hit opens nothing.
  if (impact == nullptr) return;
  const auto* shot = dynamic_cast<const gmLauncherProjectile*>(projectile);
  // A projectile that is not a launcher shot counts as full charge, 1.0.
  impact->SetData(OwnerOf(projectile), shot != nullptr ? shot->GetChargePower() : 1.0f);
  impact->Start(GetImpactLength(), event.position, Onto(mlVectorX, event.normal));
}
