// The lobbed shells' motion and its records: the launch along the nose at the starting speed times the range
// multiplier, the fall under gravity scaled by the mass, the fuse and when it starts, rest, the heading of a
// shell without velocity, the arc's lift; and what the artillery, grenade-launcher and mortar records read.
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"

#include "collision/PL_CollisionHelper.h"
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_GrenadeLauncher.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Mortar.h"
#include "game/weapons/logic/GM_PathEstimator_ParabolicGravity.h"
#include "game/weapons/logic/GM_WeaponLogic2_StraightRocket.h"
#include "tests/support/TS_DataObjects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace weaponLogicArtilleryTest {

using Fuse = gmWeaponLogicAttributeArtillery;

// The logic is built from the address of the record, so a test changes the record's fields and
// then calls Launch for the change to take effect. The record is declared before the logic, which
// means it is constructed first and destroyed last.
class Shell : public ::testing::Test {
 protected:
  void SetUp() override { logic.SetCollisionHelper(&helper); }
  // Initialise comes last because the launch velocity follows the heading, which must already be
  // set. Calling it again starts a new flight: velocity, fuse time and fuse flag are all taken
  // afresh from the record.
  void Launch(const mlQuaternion& heading = mlQuaternionIdentity, const mlVector3D& at = mlVector3DZero) {
    logic.SetPositionAndOrientation(at, heading);
    logic.SetActive(true);
    logic.Initialise();
  }
  plCollisionHelper helper;
  gmWeaponLogicAttribute_GrenadeLauncher record;
  gmWeaponLogicArtillery logic{&record};
};

TEST_F(Shell, ItLeavesAlongItsNoseAndFallsUnderGravityTimesItsMass) {
  record.startingSpeed = 50.0f;
  // The identity heading launches along +x, so the whole 50 lies in x and any later z comes from
  // the fall alone.
  Launch();
  EXPECT_EQ(logic.GetVelocity().x, 50.0f);
  EXPECT_EQ(logic.GetVelocity().z, 0.0f);
  EXPECT_EQ(logic.GetPathEstimator(), &c_artilleryPathEstimator);
  EXPECT_TRUE(logic.HasVelocity());
  logic.Update(0.5f);
  // This comes to -19.992. The step applies the pull first and then moves by the new velocity, so
  // z ends at -9.996; averaging the old and new velocity would give only half of that.
  const float vz = -9.8f * 4.08f * 0.5f;
  EXPECT_NEAR(logic.GetVelocity().z, vz, 1e-4f);
  EXPECT_NEAR(logic.GetPosition().x, 25.0f, 1e-4f);
  EXPECT_NEAR(logic.GetPosition().z, vz * 0.5f, 1e-4f) << "the new velocity moves it";
  // The distance is the length of the step through space, here about 26.92, and not just the 25
  // covered along x.
  EXPECT_NEAR(logic.GetDistance(), std::sqrt(25.0f * 25.0f + vz * vz * 0.25f), 1e-3f);
  // The nose (-Z) points along the flight.
  mlVector3D heading = logic.GetVelocity();
  heading.Normalise();
  const mlVector3D nose = logic.GetOrientation().TransformVector(mlVector3D(0.0f, 0.0f, -1.0f));
  EXPECT_NEAR(nose.x, heading.x, 1e-4f);
  EXPECT_NEAR(nose.z, heading.z, 1e-4f);

  // The second launch is needed to clear the fall speed of the first flight, which would otherwise
  // still be in z.
  record.projectileMass = 0.0f;
  Launch();
  logic.Update(0.5f);
  EXPECT_EQ(logic.GetVelocity().z, 0.0f) << "a massless shell does not fall";
}

TEST_F(Shell, WithoutMaxTravelDistanceTheRangeIsThreeThousandTimesTheMultiplierWhichAlsoScalesTheLaunch) {
  // The object has no "MaxTravelDistance", so the range falls back to its default.
  auto object = ts::DataObject("Logic_Artillery");
  ts::AddFloat(*object, "StartingSpeed", 40.0f);
  record.LoadAttribute(object.get());
  EXPECT_EQ(record.GetRange(), 3000.0f);
  record.SetWeaponRangeMultiplier(2.0f);
  EXPECT_EQ(record.GetRange(), 6000.0f);
  // The multiplier has to be set before the launch. 40 times 2 gives 80, whereas the record's
  // default speed of 80 would have given 160, so the key was really read.
  Launch();
  EXPECT_EQ(logic.GetVelocity().x, 80.0f) << "twice the starting speed";
}

TEST_F(Shell, TheFuseWaitsForTheFirstContactInModeOneAndRunsFromLaunchInEveryOtherEvenAtRest) {
  // The value 7 matches no named mode and still runs from launch: only the first-contact mode
  // holds the fuse back.
  const struct {
    int mode;
    bool running;
  } cases[] = {{Fuse::Fuse_Immediate, true}, {Fuse::Fuse_FirstContact, false}, {Fuse::Fuse_Launch, true}, {7, true}};
  // One logic serves all cases, so each launch must refill the fuse: the first case ends at 1.0
  // and the second expects 1.5 again.
  for (const auto& c : cases) {
    record.fuseStartMode = c.mode;
    record.timeTilDetonation = 1.5f;
    Launch();
    EXPECT_EQ(logic.IsFuseRunning(), c.running) << c.mode;
    logic.Update(0.5f);
    EXPECT_EQ(logic.GetFuseTimeLeft(), c.running ? 1.0f : 1.5f) << c.mode;
  }
  // At rest it no longer moves, but a running fuse still counts.
  record.fuseStartMode = Fuse::Fuse_FirstContact;
  // The detonation time is still 1.5 from the loop, so a quarter of a second leaves 1.25.
  Launch(mlQuaternionIdentity, mlVector3D(1.0f, 2.0f, 3.0f));
  logic.SetInFlight(false);
  logic.SetFuseRunning(true);
  logic.Update(0.25f);
  EXPECT_EQ(logic.GetPosition().x, 1.0f);
  EXPECT_EQ(logic.GetPosition().z, 3.0f);
  EXPECT_EQ(logic.GetFuseTimeLeft(), 1.25f);
  EXPECT_EQ(logic.GetDistance(), 0.0f);
}

TEST_F(Shell, AShellWithoutVelocityIsOrientedAlongX) {
  // Both must be zero: with any mass the first update would add a fall speed and the shell would
  // point downwards.
  record.startingSpeed = 0.0f;
  record.projectileMass = 0.0f;
  // This half turn about z faces -x, so a nose along +x shows the fixed fallback and not the
  // heading it was launched with.
  Launch(mlQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
  logic.Update(0.1f);
  const mlVector3D nose = logic.GetOrientation().TransformVector(mlVector3D(0.0f, 0.0f, -1.0f));
  EXPECT_NEAR(nose.x, 1.0f, 1e-5f);
  // Normalising a zero velocity would divide by zero and carry NaN into the orientation.
  EXPECT_FALSE(std::isnan(logic.GetOrientation().w));
}

TEST_F(Shell, TheLiftAddsHalfAUnitUpwardsToAnArtilleryShotOnlyAndResetKeepsTheFuseFlag) {
  record.startingSpeed = 10.0f;
  Launch();
  // The level launch has no z of its own, so 0.5 is purely the lift. It is added to the velocity
  // without rescaling, which leaves x at 10.
  CalculateArtilleryTrajectory(nullptr, &logic);
  EXPECT_EQ(logic.GetVelocity().z, 0.5f);
  EXPECT_EQ(logic.GetVelocity().x, 10.0f);
  // Another kind of motion and a null one must simply be passed over; these two calls pass by
  // returning.
  gmWeaponLogic2_StraightRocket rocket;
  CalculateArtilleryTrajectory(nullptr, &rocket);
  CalculateArtilleryTrajectory(nullptr, nullptr);

  // The default mode started the fuse at launch. Reset clears its time but not the flag, which the
  // next launch sets again from the mode.
  logic.Reset();
  EXPECT_FALSE(logic.IsActive());
  EXPECT_FALSE(logic.IsInFlight());
  EXPECT_EQ(logic.GetVelocity().z, 0.0f);
  EXPECT_EQ(logic.GetFuseTimeLeft(), 0.0f);
  EXPECT_TRUE(logic.IsFuseRunning()) << "unchanged by the reset";
}

TEST(ArtilleryRecords, EachReadsItsKeysAndAMissingOneKeepsItsDefaultTheExtraValueZero) {
  gmWeaponLogicAttributeArtillery plain;
  EXPECT_EQ(plain.projectileMass, 4.08f);
  EXPECT_EQ(plain.startingSpeed, 80.0f);
  EXPECT_EQ(plain.timeTilDetonation, 2.0f);
  EXPECT_EQ(plain.damageRadius, 40.0f);
  EXPECT_EQ(plain.fuseStartMode, Fuse::Fuse_Launch);

  // "StartingSpeed" is left out on purpose, so the loaded record must still hold the default 80.
  auto object = ts::DataObject("Logic_Artillery");
  ts::AddFloat(*object, "ProjectileMass", 2.0f);
  ts::AddFloat(*object, "TimeTilDetonation", 3.5f);
  ts::AddFloat(*object, "DamageRadius", 12.0f);
  ts::AddFloat(*object, "MaxTravelDistance", 500.0f);
  ts::AddEnum(*object, "StartDetonationTimer", 1);
  ts::AddFloat(*object, "ReboundAngle", 0.25f);
  gmWeaponLogicAttribute_GrenadeLauncher grenade;
  grenade.LoadAttribute(object.get());
  EXPECT_EQ(grenade.projectileMass, 2.0f);
  EXPECT_EQ(grenade.startingSpeed, 80.0f);
  EXPECT_EQ(grenade.timeTilDetonation, 3.5f);
  EXPECT_EQ(grenade.damageRadius, 12.0f);
  EXPECT_EQ(grenade.GetRange(), 500.0f);
  EXPECT_EQ(grenade.fuseStartMode, Fuse::Fuse_FirstContact);
  EXPECT_EQ(grenade.reboundAngle, 0.25f);

  // The mortar reads the same object, which shows that the common keys do not depend on the record
  // type.
  gmWeaponLogicAttribute_Mortar mortar;
  mortar.LoadAttribute(object.get());
  EXPECT_EQ(mortar.timeTilDetonation, 3.5f);
  EXPECT_EQ(mortar.otherStuff, 0.0f) << "no \"OtherStuff\"";
  gmWeaponLogicAttribute_GrenadeLauncher bare;
  // The temporary object lives only until the end of this statement, so the record must have taken
  // its values by then.
  bare.LoadAttribute(ts::DataObject("Logic_Artillery").get());
  EXPECT_EQ(bare.reboundAngle, 0.0f) << "no \"ReboundAngle\"";
}

}  // namespace weaponLogicArtilleryTest
