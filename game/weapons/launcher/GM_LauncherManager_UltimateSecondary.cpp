/*
 * Pairs each charging bolt with a straight motion of its own and makes as many basic impacts as
 * bolts. When a bolt hits, the base manager's impact runs first and the bolt is ended after it.
 */
#include "game/weapons/launcher/GM_LauncherManager_UltimateSecondary.h"

#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/launcher/GM_LauncherImpactBasic.h"
#include "game/weapons/launcher/GM_LauncherProjectile_Damage.h"
#include "game/weapons/logic/GM_WeaponLogic2_StraightProjectile.h"

void gmLauncherManager_UltimateSecondary::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  StartWeapons(attribute, weaponCount, {false, 1.0f, false}, true);
  const qorString material = GetWeaponMaterial();
  const auto* line = dynamic_cast<const gmWeaponLogicAttribute_StraightProjectile*>(SubLogic(0));
  for (int i = 0; i < projectileCount; ++i) {
    auto* logic = new gmWeaponLogic2_StraightProjectile;
    // All the motions share this attribute, null if sub logic 0 is of another kind.
    logic->SetLogicAttribute(line);
    AddLauncherProjectile(new gmLauncherProjectile_Damage(m_bulletEffect), logic, material);
  }
  for (int i = 0; i < projectileCount; ++i) AddImpact(new gmLauncherImpactBasic(m_impactEffect));
}

void gmLauncherManager_UltimateSecondary::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event,
                                                      gmWeaponProjectileBase2* projectile) {
  // Before EndProjectile, so the base still gets a bolt that has not been ended.
  gmLauncherManager::ApplyImpact(event, projectile);
  EndProjectile(projectile);
}
