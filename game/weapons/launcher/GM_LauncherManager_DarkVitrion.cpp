/*
 * Builds the dark vitrion's arcing bolts and one impact for each, then replaces a bolt with an
 * impact where it hits. The bolt's charge power sets how long that impact lasts. The bolt returns
 * to its pool even when no impact is free.
 */
#include "game/weapons/launcher/GM_LauncherManager_DarkVitrion.h"

#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"
#include "game/weapons/launcher/GM_LauncherImpactDarkVitrion.h"
#include "game/weapons/launcher/GM_LauncherMaterials.h"
#include "game/weapons/launcher/GM_LauncherProjectile_Decoy.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"

void gmLauncherManager_DarkVitrion::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  StartWeapons(attribute, weaponCount, {false, 1.0f, true}, true);
  const qorString material = GetWeaponMaterial();
  // The arc tuning is shared by all the bolts, while each has its own logic object to fly with.
  const auto* arc = dynamic_cast<const gmWeaponLogicAttributeArtillery*>(SubLogic(0));
  for (int i = 0; i < projectileCount; ++i)
    AddLauncherProjectile(new gmLauncherProjectile_Decoy(m_bulletEffect), new gmWeaponLogicArtillery(arc), material);
  plCollisionMaterial* generic = gmLauncherMaterials::Find(gmCollisionEntityName::c_strGenericWeapon);
  for (int i = 0; i < projectileCount; ++i) {
    auto* impact = new gmLauncherImpactDarkVitrion(m_impactEffect);
    impact->CreateCollisionData(generic);
    AddImpact(impact);
  }
}

void gmLauncherManager_DarkVitrion::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event,
                                                gmWeaponProjectileBase2* projectile) {
  if (auto* impact = static_cast<gmLauncherImpactDarkVitrion*>(ReserveImpact())) {
    const auto* bolt = dynamic_cast<const gmLauncherProjectile*>(projectile);
    const float power = bolt != nullptr ? bolt->GetChargePower() : 1.0f;
    impact->SetData(OwnerOf(projectile), power);
    // The life comes from the charge, not from the effect's length: power 0 gives 5 s, 0.5 gives
    // 10 s and 1 gives 15 s. The centre is lifted three normals off the surface, so a hit on flat
    // ground at z = 2 with a unit normal opens at z = 5.
    impact->Start(5.0f + 10.0f * power, event.position + event.normal * 3.0f, Onto(mlVectorX, event.normal));
  }
  EndProjectile(projectile);
}
