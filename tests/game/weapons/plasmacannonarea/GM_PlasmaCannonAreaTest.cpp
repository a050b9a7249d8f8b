// The boss plasma cannon: its type's hit and impact kind; the cycle of idle, charging, firing and cooling with
// its power-up and fire sounds; the beam whose tip carries an area handler's sphere and whose glow runs on
// through its hits until it has grown to its range; the cannon with no free beam; and its flashes, which raise
// a surface impact only when one is free.
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionModel.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Area.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"
#include "game/weapons/handlers/GM_WeaponAreaCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/plasmacannonarea/GM_PlasmaCannonAreaManager.h"
#include "game/weapons/plasmacannonarea/GM_PlasmaCannonAreaProjectile.h"
#include "game/weapons/plasmacannonarea/GM_PlasmaCannonAreaWeapon.h"
#include "tests/game/weapons/TS_BeamCannon.h"

#include <gtest/gtest.h>

#include <memory>

namespace plasmaCannonAreaTest {

using PCW = gmPlasmaCannonWeapon;
using WT = gmWeaponTypes;

// The fixture sets the cannon up with area damage and a range of 30, which the beam covers in
// three frames of 10. The weapon's states are compared with those of gmPlasmaCannonWeapon, which
// PCW names.
class PlasmaCannonArea : public tsBeamFamily::Cannon<gmPlasmaCannonAreaManager, gmPlasmaCannonAreaWeapon> {
 protected:
  PlasmaCannonArea()
      : Cannon({{"PlasmaAreaSKRCANMuzzle", "PlasmaAreaSKRCANBullet", "PlasmaAreaSKRCANImpact"},
                WT::WeaponType_SkyrendCannon,
                30.0f,
                3.0f,
                0x10000}) {
    m_attribute.damageAttribute = new gmWeaponDamageAttribute_Area;
  }
  // Two beams by default; the tests about a shortage pass 1 so that a single shot or flash uses up
  // the pool.
  gmPlasmaCannonAreaWeapon* Start(int beams = 2) { return StartCannon(beams); }
};

TEST_F(PlasmaCannonArea, TypeFiftyThreeHitsAsABlastWithContactImpacts) {
  // As with the other plasma cannon, the hit type depends on the manager's type and the impact
  // type does not.
  for (const auto& [type, hit] : {std::pair{WT::WeaponType_SkyrendCannon, WT::HitType_Blast},
                                  std::pair{WT::WeaponType_SkyrendMissile, WT::HitType_Default}}) {
    gmPlasmaCannonAreaManager manager(type);
    EXPECT_EQ(manager.GetWeaponType(), type);
    EXPECT_EQ(manager.GetHitType(), hit);
    EXPECT_EQ(manager.GetImpactType(), gmSurfaceImpactManager::ImpactType_Contact);
  }
}

// Follows one shot from charge to Ready. The beam needs three frames for its range of 30, and a
// hit reported after the first of them must end neither the flight nor the glow. The recovery then
// runs past 0.5 s before the beam is let go.
TEST_F(PlasmaCannonArea, TheCannonChargesFiresARangedBeamWhoseGlowRunsThroughItsHitsAndCoolsForHalfASecond) {
  gmPlasmaCannonAreaWeapon* weapon = Start();
  EXPECT_EQ(weapon->UnFire(0.0f), 0) << "not charging";
  ASSERT_TRUE(weapon->Fire());
  EXPECT_FALSE(weapon->Fire()) << "already charging";
  Frames(2);
  // Two frames have run, so a sound started on each charging frame would count 6 here.
  EXPECT_EQ(tsSoundGame::Voices("Skyrend_Powerup"), 3) << "once, three voices";
  // This cannon's own power-up sound takes the place of the other cannon's charge-up and does not
  // play on top of it.
  EXPECT_EQ(tsSoundGame::Voices("SpiderTank_ChargeUp"), 0);
  EXPECT_EQ(weapon->UnFire(0.0f), 1);
  EXPECT_FALSE(weapon->Fire()) << "firing";
  EXPECT_EQ(tsSoundGame::Voices("Skyrend_Plasma_Cannon"), 6);
  auto* beam = static_cast<gmPlasmaCannonAreaProjectile*>(weapon->GetBeam());
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(beam->GetBeam()->GetOwner(), nullptr) << "the boss's beam does not pass its holder";
  EXPECT_EQ(beam->GetBeam()->GetCollisionTypeMask(), gmPlasmaCannonAreaManager::c_beamMask);
  // The dynamic_cast is the check itself: it gives null unless the handler really is an area
  // handler. The static_cast of the beam above proves nothing about its type.
  const auto* handler = dynamic_cast<const gmWeaponAreaCollisionHandler*>(beam->GetCollisionHandler());
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->GetReboundThreshold(), 0.0f);
  ASSERT_NE(beam->GetCollisionHelper(), nullptr);
  EXPECT_FLOAT_EQ(beam->GetCollisionHelper()->model->GetRadius(), 0.5f);

  // A hit on the way flashes and the glow runs on.
  Frames(1);
  EXPECT_NEAR(beam->GetLogic()->GetPosition().x, 10.0f, 1e-4f) << "the sphere rides on the tip";
  gmSurfaceImpactManager::ImpactEvent event{mlVector3D(10, 0, 3), mlVectorZ, mlVectorX, -1, nullptr, 0, 0};
  // No target stands in the scene. The hit is handed to the beam directly, at the place its tip
  // has reached, to show how it answers: a flash, with the glow left running.
  beam->WorldImpactOccur(event);
  EXPECT_EQ(Flashes(), 1);
  EXPECT_TRUE(beam->GetBeamInstance()->IsStarted());
  Frames(1);
  EXPECT_EQ(weapon->GetState(), PCW::State_Firing) << "20 of its 30";
  // The third frame takes the beam from 20 to 30, its full range, and that ends the shot. The hit
  // reported at 10 did not.
  Frames(1);
  EXPECT_EQ(weapon->GetState(), PCW::State_Recovering) << "the full range: the beam is spent";
  EXPECT_TRUE(beam->GetBeamInstance()->IsStarted()) << "its glow lasts the cooling";
  // Four frames bring the recovery to 0.5 s, which is not yet past the limit, so the weapon
  // becomes ready on the fifth.
  Frames(4);
  EXPECT_EQ(weapon->GetState(), PCW::State_Recovering) << "0.5 s exactly";
  Frames(1);
  EXPECT_EQ(weapon->GetState(), PCW::State_Ready);
  // The pointer taken earlier still serves to look at the glow, though the weapon has dropped the
  // beam: the projectile goes back to its pool and is not destroyed.
  EXPECT_EQ(weapon->GetBeam(), nullptr);
  EXPECT_FALSE(beam->GetBeamInstance()->IsStarted());
  EXPECT_FALSE(weapon->GetMuzzleInstance()->IsStarted());
}

TEST_F(PlasmaCannonArea, WithNoFreeBeamTheCannonIsIdleAtOnce) {
  gmPlasmaCannonAreaWeapon* weapon = Start(1);
  auto* other = static_cast<gmPlasmaCannonAreaWeapon*>(m_manager->ReserveWeapon());
  ASSERT_TRUE(weapon->Fire());
  // An ASSERT, because the rest depends on it: had this weapon not taken the one beam, the other
  // would find it free and fire.
  ASSERT_EQ(weapon->UnFire(0.0f), 1);
  ASSERT_TRUE(other->Fire());
  EXPECT_EQ(other->UnFire(0.0f), 0);
  EXPECT_EQ(other->GetState(), PCW::State_Ready);
  EXPECT_FALSE(other->GetMuzzleInstance()->IsStarted());
  // The failed release leaves nothing behind that blocks the next charge, even though the pool is
  // still empty.
  EXPECT_TRUE(other->Fire()) << "and may charge again";
}

// Here the surface impact hangs on the flash. Without a free impact the ground stays silent,
// whereas the direct plasma cannon raises its surface impact even then.
TEST_F(PlasmaCannonArea, AFlashOnASurfaceRaisesASurfaceImpactOnlyWhenAnImpactIsFree) {
  Start(1);
  gmSurfaceImpactManager::ImpactEvent ground{mlVector3D(5, 0, 0), mlVectorZ, mlVectorX, -1, nullptr, 0x2, 0};
  // The two events differ in height and in their surface flags: 0 for the body, 0x2 for the
  // ground. The flags decide whether a surface impact follows the flash.
  gmSurfaceImpactManager::ImpactEvent body{mlVector3D(5, 0, 1), mlVectorZ, mlVectorX, -1, nullptr, 0, 0};
  m_manager->ApplyImpact(body, nullptr);
  EXPECT_EQ(Flashes(), 1);
  EXPECT_EQ(tsSoundGame::Voices("Impact_Earth"), 0) << "no surface flags, no surface impact";
  // Enough frames for the first flash to end and free the one impact. Without them the ground
  // event would find none and raise no sound.
  Frames(100);
  m_manager->ApplyImpact(ground, nullptr);
  EXPECT_EQ(tsSoundGame::Voices("Impact_Earth"), 1);
  // This call follows at once, with the impact still in use, so both counts stay at 1.
  m_manager->ApplyImpact(ground, nullptr);
  EXPECT_EQ(Flashes(), 1);
  EXPECT_EQ(tsSoundGame::Voices("Impact_Earth"), 1) << "no free impact: no surface impact either";
}

using PlasmaCannonAreaDeathTest = PlasmaCannonArea;

TEST_F(PlasmaCannonAreaDeathTest, AManagerOfAnotherTypeStopsWhenItsEffectsAreMade) {
  // The manager is built outside EXPECT_EXIT, which shows that the constructor takes this type and
  // that the stop belongs to CreateVisualEffects.
  gmPlasmaCannonAreaManager plasma(WT::WeaponType_SkyrendMissile);
  EXPECT_EXIT(plasma.CreateVisualEffects(), ::testing::ExitedWithCode(1), "no plasma cannon area effects");
}

}  // namespace plasmaCannonAreaTest
