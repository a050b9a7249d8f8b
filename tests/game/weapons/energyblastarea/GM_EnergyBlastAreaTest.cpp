// The boss energy cannon: its type's hit, level and impact kind; the muzzle lit on the press and the shot
// launched on the release with its two sounds and its trail; the area handler and sphere the shot carries; and
// the hit, which ends the trail before the blast's flash, with no flashes at all when the disc has no impact
// effect.
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionModel.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Area.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/energyblastarea/GM_EnergyBlastAreaManager.h"
#include "game/weapons/energyblastarea/GM_EnergyBlastAreaProjectile.h"
#include "game/weapons/energyblastarea/GM_EnergyBlastAreaWeapon.h"
#include "game/weapons/handlers/GM_WeaponAreaCollisionHandler.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "tests/game/weapons/TS_BeamFamily.h"
#include "tests/game/weapons/TS_WeaponFamily.h"

#include <gtest/gtest.h>

#include <memory>

namespace energyBlastAreaTest {

using WT = gmWeaponTypes;

// Offers all three of the cannon's effects and a shot tuning of 10 units a second. The manager is
// left to Start, since some tests need only a bare one.
class EnergyBlastArea : public ::testing::Test {
 protected:
  EnergyBlastArea() {
    m_logic = new gmWeaponLogicAttribute_StraightProjectile;
    m_logic->startingSpeed = 10.0f;
    m_logic->maxSpeed = 10.0f;
    m_logic->maxTravelDistance = 100.0f;
    m_attribute.logicAttribute = m_logic;
    m_attribute.damageAttribute = new gmWeaponDamageAttribute_Area;
    m_attribute.weaponMaterialType = 0;
    m_muzzle.SetTranslation(mlVector3D(0.0f, 0.0f, 2.0f));
  }
  // One weapon with two shots, a pool small enough for a test to empty. The muzzle is passed by
  // address, so moving m_muzzle later moves the gun.
  gmEnergyBlastAreaWeapon* Start() {
    m_manager = std::make_unique<gmEnergyBlastAreaManager>(WT::WeaponType_GravmaulCannon);
    m_manager->Startup(&m_attribute, 1, 2);
    auto* weapon = static_cast<gmEnergyBlastAreaWeapon*>(m_manager->ReserveWeapon());
    weapon->SetMuzzleByTransform(&m_muzzle);
    return weapon;
  }

  // Declared first, so the services are running before the constructor body fills in the tuning,
  // and they outlive the manager.
  tsBeamFamily::Services m_services{{"LaserAreaGVMCANMuzzle", "LaserAreaGVMCANBullet", "LaserAreaGVMCANImpact"}};
  gmWeaponAttribute m_attribute;
  gmWeaponLogicAttribute_StraightProjectile* m_logic = nullptr;
  std::unique_ptr<gmEnergyBlastAreaManager> m_manager;
  mlTransform m_muzzle;
};

// The mortar stands for a type that is not the cannon: its hit type falls back to HitType_Default,
// while the level still repeats the type. Neither manager is started, because making effects for
// the mortar would stop the program.
TEST_F(EnergyBlastArea, TypeFiftySixHitsAsABlastAndReportsItsTypeAsItsLevel) {
  for (const auto& [type, hit] : {std::pair{WT::WeaponType_GravmaulCannon, WT::HitType_Blast},
                                  std::pair{WT::WeaponType_GravmaulMortar, WT::HitType_Default}}) {
    gmEnergyBlastAreaManager manager(type);
    EXPECT_EQ(manager.GetHitType(), hit);
    EXPECT_EQ(manager.GetWeaponLevel(), type);
    EXPECT_EQ(manager.GetImpactType(), gmSurfaceImpactManager::ImpactType_Default);
  }
}

// Follows one trigger cycle: Fire lights the glow and launches nothing, UnFire launches a shot and
// returns how many it launched, and Reset puts the glow out.
TEST_F(EnergyBlastArea, ThePressLightsTheMuzzleAndTheReleaseLaunchesTheShotWithItsSoundsAndTrail) {
  gmEnergyBlastAreaWeapon* weapon = Start();
  ASSERT_TRUE(weapon->Fire());
  EXPECT_TRUE(weapon->GetMuzzleInstance()->IsStarted());
  EXPECT_TRUE(tsWeaponFamily::Active<gmEnergyBlastAreaProjectile>(*m_manager).empty()) << "no shot yet";
  // Moved after the press, so the glow can reach x = 3 only if the update reads the transform
  // again.
  m_muzzle.SetTranslation(mlVector3D(3.0f, 0.0f, 2.0f));
  m_manager->Update(0.1f);
  EXPECT_FLOAT_EQ(weapon->GetMuzzleBlock().position.Get().x, 3.0f) << "the glow follows the gun";

  EXPECT_EQ(weapon->UnFire(1.0f), 1);
  const auto shots = tsWeaponFamily::Active<gmEnergyBlastAreaProjectile>(*m_manager);
  ASSERT_EQ(shots.size(), 1u);
  // One release starts three voices: the two cannon sounds and the shot's looping trail.
  EXPECT_EQ(tsSoundGame::Voices("Gravmaul_Cannon_A"), 1);
  EXPECT_EQ(tsSoundGame::Voices("Gravmaul_Cannon_B"), 1);
  EXPECT_EQ(tsSoundGame::Voices("LightGrunt_WeaponTrail"), 1);
  EXPECT_NE(shots[0]->GetTrailVoice(), 0u);
  EXPECT_TRUE(shots[0]->GetBulletInstance()->IsStarted());
  // The shot carries an area handler that never rebounds, on a sphere of 0.5.
  const auto* handler = dynamic_cast<const gmWeaponAreaCollisionHandler*>(shots[0]->GetCollisionHandler());
  // The cast gives null for another kind of handler, so this checks the handler's type before its
  // threshold is read.
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->GetReboundThreshold(), 0.0f);
  ASSERT_NE(shots[0]->GetCollisionHelper(), nullptr);
  EXPECT_FLOAT_EQ(shots[0]->GetCollisionHelper()->model->GetRadius(), 0.5f);

  // The second release takes the last of the two shots; the third finds the pool empty and returns
  // 0.
  EXPECT_EQ(weapon->UnFire(1.0f), 1);
  EXPECT_EQ(weapon->UnFire(1.0f), 0) << "both shots out";
  // The releases did not put the glow out; the reset has to do it.
  weapon->Reset();
  EXPECT_FALSE(weapon->GetMuzzleInstance()->IsStarted());
}

// Reports a hit by hand and checks all that it changes: the trail's voice, the shot's own effect
// and the flash at the struck point.
TEST_F(EnergyBlastArea, AHitEndsTheTrailBeforeTheBlastFlashes) {
  gmEnergyBlastAreaWeapon* weapon = Start();
  // A release launches a shot even without a press before it.
  ASSERT_EQ(weapon->UnFire(1.0f), 1);
  // at(0) throws if no shot is active, so the test fails there instead of reading past the end.
  gmEnergyBlastAreaProjectile* shot = tsWeaponFamily::Active<gmEnergyBlastAreaProjectile>(*m_manager).at(0);
  gmSurfaceImpactManager::ImpactEvent event{mlVector3D(4, 0, 2), mlVectorZ, mlVectorX, -1, nullptr, 0, 0};
  shot->ObjectImpactOccur(event);
  EXPECT_EQ(shot->GetTrailVoice(), 0u);
  EXPECT_EQ(tsSoundGame::Voices("LightGrunt_WeaponTrail"), 0);
  EXPECT_FALSE(shot->GetBulletInstance()->IsStarted());
  const gmWeaponImpactBase* flash = m_manager->GetImpactPool()->GetFirstActiveImpact();
  ASSERT_NE(flash, nullptr);
  // The cast works because the cannon's flashes are of the same class as the laser bolts'; the
  // flash stands at the event's x = 4.
  EXPECT_FLOAT_EQ(static_cast<const gmEnergyBlastImpact*>(flash)->GetImpactBlock().position.Get().x, 4.0f);
}

// Stands outside the fixture because the fixture always supplies the impact effect, which has to
// be absent here.
TEST(EnergyBlastAreaAlone, WithoutTheImpactEffectTheCannonHasNoFlashesAndItsHitsFlashNothing) {
  tsBeamFamily::Services services{{"LaserAreaGVMCANMuzzle", "LaserAreaGVMCANBullet"}};
  gmWeaponAttribute attribute;
  attribute.logicAttribute = new gmWeaponLogicAttribute_StraightProjectile;
  gmEnergyBlastAreaManager manager(WT::WeaponType_GravmaulCannon);
  manager.Startup(&attribute, 1, 2);
  EXPECT_EQ(manager.GetImpactPool(), nullptr);
  // Only the flashes are given up: the shots still get their pool.
  EXPECT_NE(manager.GetProjectilePool(), nullptr);
  gmSurfaceImpactManager::ImpactEvent event{mlVector3D(4, 0, 2), mlVectorZ, mlVectorX, -1, nullptr, 0, 0};
  // With no impact pool the call has to return without a flash. No shot is needed, since the hit
  // is handed straight to the manager.
  manager.ApplyImpact(event, nullptr);
  manager.Shutdown();
}

// Constructing the manager with another type is allowed, so it is done outside the child process;
// the program stops only when the effects are asked for.
TEST(EnergyBlastAreaDeathTest, AManagerOfAnotherTypeStopsWhenItsEffectsAreMade) {
  gmEnergyBlastAreaManager other(WT::WeaponType_GravmaulMortar);
  EXPECT_EXIT(other.CreateVisualEffects(), ::testing::ExitedWithCode(1), "no energy blast area effects");
}

}  // namespace energyBlastAreaTest
