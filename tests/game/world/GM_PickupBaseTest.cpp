// A pickup's motion and lifetime over a floor at height 0: a flight under gravity that lands at the first
// ground it crosses, a lying pickup that drops by its growing fall speed and bounces, a rider of a drop ship,
// and the timeout (none for 0; an expired orb goes as if taken but gives nothing).
#include "game/enemies/dropship/GM_CreatureDropShip.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/world/GM_PickupBase.h"
#include "game/world/GM_PickupHealth.h"
#include "game/world/GM_PickupManager.h"
#include "tests/game/actors/TS_LevelCollision.h"
#include "tests/game/world/TS_PickupGame.h"

#include <gtest/gtest.h>

namespace gmPickupBaseTest {

using tsPickups::Config;

class PickupMotion : public ::testing::Test {
 protected:
  void SetUp() override { tsPickups::Start(manager, {9}, Config(20, 50, 100.0f)); }
  void TearDown() override { manager.Shutdown(); }
  gmPickupBase* Spawn(gmPickupType type, const mlVector3D& at, const mlVector3D* velocity = nullptr) {
    gmPickupBase* p = manager.SpawnPickup(type, at, mlQuaternionIdentity, velocity);
    EXPECT_NE(p, nullptr);
    return p;
  }

  tsLevelCollision::LevelCollision floor{{ts::FlatStrip(-50, -50, 50, 50, 0, "Floor")}, {"Floor"}};
  tsPickups::SavedGame saved;
  gmPickupManager manager;
};

TEST_F(PickupMotion, AFlightFallsUnderGravityAndStopsAtTheGround) {
  const mlVector3D v(2.0f, 0.0f, 5.0f);
  gmPickupBase* orb = Spawn(gmPickupType_HealthSmall, mlVector3D(0.0f, 0.0f, 2.0f), &v);
  EXPECT_TRUE(orb->HasVelocity());
  EXPECT_EQ(orb->GetGroundHeight(), 0.0f) << "found from 10 above";
  const float dt = 0.1f;
  orb->Update(dt);
  // The new speed moves it: z = 2 + (5 - 1.764) x 0.1.
  EXPECT_NEAR(orb->GetVelocity().z, 5.0f - 1.764f, 1e-5f);
  EXPECT_NEAR(orb->GetPosition().z, 2.0f + 0.3236f, 1e-5f);
  EXPECT_NEAR(orb->GetPosition().x, 0.2f, 1e-5f);
  int updates = 1;
  while (orb->HasVelocity() && updates < 100) {
    orb->Update(dt);
    ++updates;
  }
  EXPECT_FALSE(orb->HasVelocity()) << "landed";
  EXPECT_EQ(orb->GetPosition().z, 0.0f) << "on the ground, not under it";
  EXPECT_EQ(orb->GetFallSpeed(), 0.0f);
  EXPECT_GT(updates, 5);
  const float x = orb->GetPosition().x;
  orb->Update(dt);
  EXPECT_EQ(orb->GetPosition().x, x) << "a landed pickup lies";
}

TEST_F(PickupMotion, AFlightStartingBelowTheGroundIsNotStoppedByIt) {
  // Just under the floor's surface: the probe 0.1 above still finds the floor above the pickup.
  const mlVector3D v(1.0f, 0.0f, 0.0f);
  gmPickupBase* disk = Spawn(9, mlVector3D(0.0f, 0.0f, -0.05f), &v);
  disk->Update(0.1f);
  EXPECT_TRUE(disk->HasVelocity());
  EXPECT_LT(disk->GetPosition().z, -0.05f) << "it flies on, under the ground";
}

TEST_F(PickupMotion, ALyingPickupDropsByItsGrowingFallSpeedAndBouncesAtHalfOfIt) {
  gmPickupBase* orb = Spawn(gmPickupType_HealthSmall, mlVector3D(0.0f, 0.0f, 3.0f));
  struct Step {
    float z;
    float speed;
  };
  // dt 0.5: the speed grows by 0.9 per update and is the drop of that update.
  const Step steps[] = {{2.1f, 0.9f}, {0.3f, 1.8f}, {0.0f, -1.35f}, {0.45f, -0.45f}};
  for (const Step& s : steps) {
    orb->Update(0.5f);
    EXPECT_NEAR(orb->GetPosition().z, s.z, 1e-5f);
    EXPECT_NEAR(orb->GetFallSpeed(), s.speed, 1e-5f);
  }
  // The speed stops growing at 5 a frame.
  gmPickupBase* high = Spawn(gmPickupType_HealthLarge, mlVector3D(10.0f, 0.0f, 100.0f));
  const float drops[] = {1.8f, 3.6f, 5.0f, 5.0f};
  float z = 100.0f;
  for (const float drop : drops) {
    high->Update(1.0f);
    z -= drop;
    EXPECT_NEAR(high->GetPosition().z, z, 1e-4f);
  }
}

TEST_F(PickupMotion, WithoutGroundALyingPickupStaysWhereItAppeared) {
  gmPickupBase* orb = Spawn(gmPickupType_HealthSmall, mlVector3D(200.0f, 0.0f, 3.0f));
  for (int i = 0; i < 10; ++i) orb->Update(0.5f);
  EXPECT_EQ(orb->GetPosition().z, 3.0f);
  EXPECT_EQ(orb->GetGroundHeight(), 3.0f);
}

TEST_F(PickupMotion, ARiderKeepsItsPlaceOnTheShipAndGoesWithIt) {
  gmCreatureDropShip ship(nullptr);
  gmPickupBase* disk = Spawn(9, mlVector3D(1.0f, 2.0f, 3.0f));
  disk->SetDropship(&ship);
  EXPECT_EQ(disk->GetDropship(), &ship);
  const mlVector3D offset = disk->GetDropshipOffset();
  EXPECT_NEAR(offset.x, 1.0f - ship.GetPosition().x, 1e-5f);
  EXPECT_NEAR(offset.y, 2.0f - ship.GetPosition().y, 1e-5f);
  EXPECT_NEAR(offset.z, 3.0f - ship.GetPosition().z, 1e-5f);
  // A ship without a body has no health: the rider goes at once, long before any timeout.
  ASSERT_LE(ship.GetCurrentHealth(), 0.0f);
  disk->Update(1.0f / 30.0f);
  EXPECT_EQ(manager.GetActiveCount(), 0);
  EXPECT_EQ(manager.GetFreeCount(9), 1);
}

TEST_F(PickupMotion, TimeoutZeroNeverExpiresAndAnExpiredOrbGoesWithoutEnergy) {
  struct Case {
    gmPickupType type;
    float timeout;
    float lived;
    bool gone;
  };
  const Case cases[] = {{9, 0.0f, 1000.0f, false},
                        {gmPickupType_HealthSmall, 15.0f, 14.9f, false},
                        {gmPickupType_HealthSmall, 15.0f, 15.0f, true},
                        {gmPickupType_HealthLarge, 0.0f, 1000.0f, false}};
  gmMetaGameHeliantData& hero = *gmMetaGame::GetEpisodeData()->GetHeliantData();
  hero.DecrementVitrionLevel(hero.GetVitrionMaximum());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // New pools with the case's timeout.
    manager.Suspend();
    manager.SetConfigData(Config(20, 50, c.timeout));
    manager.Resume();
    gmPickupBase* p = Spawn(c.type, mlVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(p->GetTimeout(), c.type == 9 ? 0.0f : c.timeout) << "only health takes the timeout";
    // Steps of 0.1 add up to the time lived.
    const int steps = static_cast<int>(c.lived * 10.0f + 0.5f);
    for (int i = 0; i < steps; ++i) p->Update(0.1f);
    EXPECT_EQ(manager.GetActiveCount(), c.gone ? 0 : 1);
    if (c.gone) {
      EXPECT_FALSE(p->GetWaitingEffect()->IsStarted());
      EXPECT_TRUE(p->GetGotEffect()->IsStarted()) << "it goes as if taken";
    }
  }
  EXPECT_EQ(hero.GetVitrionLevel(), 0.0f) << "no energy from an expired orb";
}

TEST_F(PickupMotion, TouchedAnOrbGivesItsSizesEnergyAndGoes) {
  gmMetaGameHeliantData& hero = *gmMetaGame::GetEpisodeData()->GetHeliantData();
  hero.DecrementVitrionLevel(hero.GetVitrionMaximum());
  gmPickupBase* small = Spawn(gmPickupType_HealthSmall, mlVector3D(0.0f, 0.0f, 0.0f));
  gmPickupBase* large = Spawn(gmPickupType_HealthLarge, mlVector3D(0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(small->GetWaitingEffect()->IsStarted());
  small->OnTouched(nullptr);
  EXPECT_FLOAT_EQ(hero.GetVitrionLevel(), 20.0f);
  large->OnTouched(nullptr);
  EXPECT_FLOAT_EQ(hero.GetVitrionLevel(), 70.0f);
  EXPECT_EQ(manager.GetActiveCount(), 0);
  EXPECT_TRUE(small->GetGotEffect()->IsStarted());
  EXPECT_FALSE(small->GetWaitingEffect()->IsStarted());
}

}  // namespace gmPickupBaseTest
