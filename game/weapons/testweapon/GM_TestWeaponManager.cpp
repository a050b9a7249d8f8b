/*
 * Builds the pools of a simple weapon family: guns that report a chosen name, and bolts with
 * straight flight logic and collision data. Startup loads the bolts' shared effect before creating
 * any bolt, because the bolt's constructor reads that shared handle; Shutdown lets go of it after
 * the base class has shut down.
 */
#include "game/weapons/testweapon/GM_TestWeaponManager.h"

#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/logic/GM_WeaponLogic2_StraightProjectile.h"
#include "game/weapons/testweapon/GM_TestWeaponProjectile.h"
#include "game/weapons/testweapon/GM_TestWeaponWeapon.h"

gmTestWeaponManager::gmTestWeaponManager()
    : gmWeaponManagerBase2(gmWeaponTypes::HitType_Bullet, gmWeaponTypes::WeaponType_TestWeapon,
                           gmSurfaceImpactManager::ImpactType_Default) {}

void gmTestWeaponManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  gmTestWeaponProjectile::CreateVisualEffects();
  CreatePools(true, true, false);
  for (int i = 0; i < weaponCount; ++i) {
    auto* weapon = new gmTestWeaponWeapon;
    // The name is read from m_builtFor now, so SetBuiltFor has to be called before Startup to have
    // an effect.
    weapon->SetReportName(gmWeaponTypes::GetWeaponStringFromType(m_builtFor));
    AddWeapon(weapon);
  }
  // Null when the attribute is of another kind; each bolt's logic is then given null.
  const auto* logicAttribute = dynamic_cast<const gmWeaponLogicAttribute_StraightProjectile*>(GetLogicAttribute());
  const qorString material = GetWeaponMaterial();
  for (int i = 0; i < projectileCount; ++i) {
    auto* projectile = new gmTestWeaponProjectile;
    auto* logic = new gmWeaponLogic2_StraightProjectile;
    logic->SetLogicAttribute(logicAttribute);
    projectile->SetLogic(logic);
    projectile->CreateCollisionData(material);
    AddProjectile(projectile);
  }
}

void gmTestWeaponManager::Shutdown() {
  gmWeaponManagerBase2::Shutdown();
  gmTestWeaponProjectile::DeleteVisualEffects();
}
