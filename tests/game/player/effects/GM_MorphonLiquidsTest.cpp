// The robot in water and lava over a world of the test's own: a water surface and a lava surface at chosen
// heights (each may be missing), an ocean, the character's damage tuning; the splashes, the wake, the engine's
// loudness and the damage are written down.
#include "game/actors/GM_DamageDetails.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/player/effects/GM_MorphonEffectInstances.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/effects/GM_MorphonLiquids.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace liquidsTest {

using L = gmMorphonLiquids;
// Damage is a rate per second times the frame time. At 30 frames a second the lava's rate of 30
// burns exactly 1 a frame, which the debug output test counts on.
constexpr float kDt = 1.0f / 30.0f;

// The damage tuning is read through the host, so overriding this one getter lets a test change
// heights and rates directly.
class Host : public gmMorphonStateHost {
 public:
  const gmMetaGameHeliantStaticData& Character(const gmMorphonData&) const override { return character; }
  gmMetaGameHeliantStaticData character;
};

// Replaces the hooks through which the liquid logic reads the world and acts on it, while the
// logic under test stays that of the base class. Most hooks just record their call; StartWake and
// EndWake also pass it on, because the base keeps the playing state that WakePlaying reports.
class World : public gmMorphonLiquids {
 public:
  struct SplashCall {
    mlVector3D at;
    unsigned int surface;
    int size;
  };
  // An empty height means that the surface is missing and its probe or query finds nothing.
  std::optional<float> waterZ;
  bool noRipples = false;
  std::optional<float> lavaZ;
  std::optional<float> oceanZ;
  std::vector<SplashCall> splashes;
  std::vector<gmDamageDetails> damages;
  int damageRequests = 0;
  int wakeStarts = 0;
  int wakeEnds = 0;
  std::vector<float> loudness;
  using gmMorphonLiquids::WakePlaying;

 protected:
  bool ProbeDown(unsigned int ignore, const mlVector3D& start, Probe& probe) const override {
    // The same hook serves both liquids, and the ignore mask is what tells the lava probe from the
    // water probe.
    const bool lava = ignore == c_lavaProbeIgnore;
    const std::optional<float>& z = lava ? lavaZ : waterZ;
    if (!z) return false;
    // The height is the distance from the probe's start down to the surface, not a world height,
    // and turns negative when the start lies below it. The ocean's level further down is a world
    // height instead.
    probe.height = start.z - *z;
    probe.bits = lava ? c_surfaceLava : (noRipples ? c_surfaceWaterNoRipples : c_surfaceWater);
    return true;
  }
  bool OceanLevel(float& level) const override {
    if (!oceanZ) return false;
    level = *oceanZ;
    return true;
  }
  void Damage(const gmMorphonData&, const gmDamageDetails& d) override { damages.push_back(d); }
  void RequestWaterDamageEffect() override { ++damageRequests; }
  void Splash(const mlVector3D& at, unsigned int surface, int size) override { splashes.push_back({at, surface, size}); }
  void StartWake(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c, float d) override {
    ++wakeStarts;
    gmMorphonLiquids::StartWake(a, b, c, d);
  }
  void EndWake() override {
    // Asked before the base call, which clears the playing state. An end with no wake running is
    // not counted, so wakeEnds tells wakes that really stopped.
    if (WakePlaying()) ++wakeEnds;
    gmMorphonLiquids::EndWake();
  }
  void SetEngineLoudness(float value) override { loudness.push_back(value); }
};

class Liquids : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host has to be set before any update, as the tuning is looked up through it.
    data.host = &host;
    host.character.m_waterDamageHeight = 2.0f;
    host.character.m_waterDamageValue = 20.0f;
    host.character.m_waterIntenseDamageHeight = 10.0f;
    host.character.m_waterIntenseDamageValue = 40.0f;
    host.character.m_lavaDamageHeight = 0.0f;
    host.character.m_lavaDamageValue = 30.0f;
  }
  // The robot's feet at z with the ground `ground` below them, moving at `speed`.
  void Step(float z, float groundBelow, float speed = 0.0f, float dt = kDt) {
    // The velocity is set anew on each step, so the slowing by the liquid in one step does not
    // carry over into the next. Water is updated before lava because the lava update has to leave
    // the water's height in place when it finds no lava.
    data.SetLocalVelocity(mlVector3D(speed, 0.0f, 0.0f));
    world.UpdateWater(data, mlVector3D(4.0f, -3.0f, z), groundBelow, dt);
    world.UpdateLava(data, mlVector3D(4.0f, -3.0f, z), dt);
  }
  Host host;
  gmMorphonData data;
  World world;
};

TEST_F(Liquids, EnteringSplashesBySpeedAndDepthAndStartsTheWake) {
  struct Case {
    float speed;
    float depth;  // of the water: the ground that far below the surface
    int size;     // −1: no splash
  };
  // The cases sit on both sides of each limit: a splash needs a speed of at least 20 and a depth
  // above 0.2, and becomes the large size 2 above a depth of 2.
  const Case cases[] = {
      {19.9f, 3.0f, -1}, {20.0f, 0.2f, -1}, {20.0f, 0.21f, 1}, {25.0f, 2.0f, 1}, {25.0f, 2.01f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " " << c.depth);
    // A splash belongs to the moment of entering, so each case needs a world and a robot that are
    // not yet in the water.
    World fresh;
    gmMorphonData d;
    d.host = &host;
    fresh.waterZ = 10.0f;
    d.SetLocalVelocity(mlVector3D(c.speed, 0.0f, 0.0f));
    // Feet 1 under the surface, the ground depth − 1 under the feet.
    fresh.UpdateWater(d, mlVector3D(0.0f, 0.0f, 9.0f), c.depth - 1.0f, kDt);
    // Entering and the wake depend on neither limit: they are expected in the cases without a
    // splash too.
    EXPECT_TRUE(d.inWater);
    EXPECT_EQ(fresh.wakeStarts, 1);
    if (c.size < 0) {
      EXPECT_TRUE(fresh.splashes.empty());
    } else {
      ASSERT_EQ(fresh.splashes.size(), 1u);
      EXPECT_EQ(fresh.splashes[0].size, c.size);
      EXPECT_EQ(fresh.splashes[0].surface, L::c_surfaceWater);
      // The splash sits on the surface at 10, not at the feet at 9.
      EXPECT_NEAR(fresh.splashes[0].at.z, 10.0f, 1e-4f);
    }
  }
}

TEST_F(Liquids, WaterWithoutRipplesSplashesAsSuchAndLeavesNoWake) {
  world.waterZ = 10.0f;
  world.noRipples = true;
  Step(9.0f, 4.0f, 30.0f);
  ASSERT_EQ(world.splashes.size(), 1u);
  EXPECT_EQ(world.splashes[0].surface, L::c_surfaceWaterNoRipples);
  // A second frame, partly under, gives the wake another chance to start; on this surface it must
  // not.
  Step(9.0f, 4.0f, 30.0f);
  EXPECT_EQ(world.wakeStarts, 0);
}

TEST_F(Liquids, DamageGrowsLinearlyBetweenTheTwoHeightsAndAsksForTheEffect) {
  struct Case {
    float depth;
    float rate;
  };
  // Between the heights 2 and 10 the rate runs from 20 to 40: at 2.5 it is 20 + 0.5 / 8 × 20 =
  // 21.25, at 6 it is 30, and past 10 it stays at 40. At exactly 2 there is still no damage, so
  // the lower limit is exclusive.
  const Case cases[] = {{1.0f, 0.0f}, {2.0f, 0.0f}, {2.5f, 21.25f}, {6.0f, 30.0f}, {10.0f, 40.0f}, {30.0f, 40.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    // The world is kept from case to case, so the records are emptied to count one frame alone.
    world.damages.clear();
    world.damageRequests = 0;
    world.waterZ = 50.0f;
    Step(50.0f - c.depth, 0.0f);
    if (c.rate == 0.0f) {
      EXPECT_TRUE(world.damages.empty());
      EXPECT_EQ(world.damageRequests, 0);
    } else {
      ASSERT_EQ(world.damages.size(), 1u);
      EXPECT_NEAR(world.damages[0].amount, c.rate * kDt, 1e-5f);
      EXPECT_EQ(world.damages[0].hitType, L::c_damageWater);
      EXPECT_EQ(world.damages[0].weaponType, 67);
      EXPECT_EQ(world.damages[0].direction.z, 1.0f);
      EXPECT_EQ(world.damageRequests, 1);
    }
  }
}

TEST_F(Liquids, EqualDamageHeightsGiveTheIntenseRate) {
  // Equal heights leave a span of zero, and interpolating over it would divide by zero. The rate
  // has to jump from 0 at the height itself to the full 40 just above it.
  host.character.m_waterIntenseDamageHeight = host.character.m_waterDamageHeight;
  data.sensorHeight = 5.0f;
  EXPECT_EQ(L::WaterDamageRate(data, 2.0f), 0.0f);
  EXPECT_EQ(L::WaterDamageRate(data, 2.001f), 40.0f);
}

TEST_F(Liquids, EngineLoudnessFollowsDepthWhilePartlyUnderAndComesBackOnLeaving) {
  // The values fit a loss of 0.2 per unit of depth with a floor of 0.1: 2 deep gives 0.6, 4.5 deep
  // just reaches the floor, and 9 deep stays on it. Above the surface the loudness is full.
  EXPECT_NEAR(L::EngineLoudness(-2.0f), 0.6f, 1e-6f);
  EXPECT_NEAR(L::EngineLoudness(-4.5f), 0.1f, 1e-6f);
  EXPECT_NEAR(L::EngineLoudness(-9.0f), 0.1f, 1e-6f);
  EXPECT_EQ(L::EngineLoudness(1.0f), 1.0f);
  world.waterZ = 10.0f;
  // With the sensor 5 above the feet and the surface at 10, feet at 8 put the sensor at 13, so the
  // robot is partly under; feet at 4 put it at 9, wholly under.
  data.sensorHeight = 5.0f;
  Step(8.0f, 1.0f);  // enters
  Step(8.0f, 1.0f);  // partly under, 2 deep
  ASSERT_FALSE(world.loudness.empty());
  EXPECT_NEAR(world.loudness.back(), 0.6f, 1e-6f);
  // Wholly under: the wake ends, loudness by depth.
  Step(4.0f, 1.0f);
  EXPECT_EQ(world.wakeEnds, 1);
  EXPECT_FALSE(world.WakePlaying());
  EXPECT_NEAR(world.loudness.back(), 0.1f, 1e-6f);
  // Partly out again: the wake restarts.
  Step(8.0f, 1.0f);
  EXPECT_TRUE(world.WakePlaying());
  // Out.
  Step(10.5f, 1.0f);
  EXPECT_FALSE(data.inWater);
  EXPECT_EQ(world.loudness.back(), 1.0f);
  EXPECT_FALSE(world.WakePlaying());
}

TEST_F(Liquids, TheWakeRunsWhileTheRobotWadesAndItsBlockFollowsTheSurfaceTheHeadingAndTheSpeed) {
  gmDataDrivenEffectSystem system;
  system.StartupPhase1();
  gmMorphonEffectInstances effects;
  effects.Startup();
  // Connects the liquid logic to real effect instances. The other tests leave this out and follow
  // the wake by its counts and WakePlaying.
  world.SetWakeEffects(&effects);
  const gmDataDrivenEffectInstance* wake = effects.GetWake();
  // A reference to the live block, so the checks below see each update without asking again.
  const gmMorphonEffectInstances::RippleBlock& block = effects.GetWakeBlock();
  world.waterZ = 10.0f;
  data.sensorHeight = 5.0f;
  Step(12.0f, 1.0f, 3.0f);
  EXPECT_FALSE(wake->IsStarted()) << "above the water";
  // Wading in at 3 along +x, then on at 6 along -y: the block is the surface below the robot each frame.
  Step(8.0f, 1.0f, 3.0f);
  EXPECT_TRUE(wake->IsStarted());
  EXPECT_EQ(world.wakeStarts, 1);
  EXPECT_NEAR(block.position->z, 10.0f, 1e-5f);
  EXPECT_EQ(block.position->x, 4.0f);
  EXPECT_EQ(block.normal->z, 1.0f);
  EXPECT_EQ(block.direction->x, 1.0f);
  // The strength is the full speed of 3 and not 2.97, so the wake takes the speed before the water
  // slows the robot in the same update.
  EXPECT_FLOAT_EQ(block.rippleStrength, 3.0f);
  data.SetLocalVelocity(mlVector3D(0.0f, -6.0f, 0.0f));
  // Called directly because Step keeps x and y fixed, and the wake has to be seen moving with the
  // robot.
  world.UpdateWater(data, mlVector3D(5.0f, -3.5f, 9.0f), 1.0f, kDt);
  EXPECT_EQ(world.wakeStarts, 1) << "still the same wake";
  EXPECT_EQ(block.position->x, 5.0f);
  EXPECT_EQ(block.position->y, -3.5f);
  EXPECT_NEAR(block.position->z, 10.0f, 1e-5f);
  EXPECT_EQ(block.direction->y, -1.0f);
  EXPECT_FLOAT_EQ(block.rippleStrength, 6.0f);
  // Wholly under it ends, partly out again it starts once more, out of the water it ends.
  Step(4.0f, 1.0f, 3.0f);
  EXPECT_FALSE(wake->IsStarted());
  Step(8.0f, 1.0f, 3.0f);
  EXPECT_TRUE(wake->IsStarted());
  EXPECT_EQ(world.wakeStarts, 2);
  Step(10.5f, 1.0f, 3.0f);
  EXPECT_FALSE(wake->IsStarted());
  // One end came from going wholly under, the other from leaving the water.
  EXPECT_EQ(world.wakeEnds, 2);
  system.Shutdown();
}

TEST_F(Liquids, VelocityLosesOnePercentAFrameWhateverTheFrameTime) {
  for (const bool lava : {false, true}) {
    // The loss is a fixed share per update: 10 becomes 9.9 at 60 frames a second and at 10 alike.
    // Both updates run, but the one without its liquid must not slow the robot, or 9.801 would
    // come out.
    for (float dt : {1.0f / 60.0f, 1.0f / 10.0f}) {
      World w;
      gmMorphonData d;
      d.host = &host;
      (lava ? w.lavaZ : w.waterZ) = 10.0f;
      d.SetLocalVelocity(mlVector3D(10.0f, 0.0f, 0.0f));
      w.UpdateWater(d, mlVector3D(0.0f, 0.0f, 9.0f), 3.0f, dt);
      w.UpdateLava(d, mlVector3D(0.0f, 0.0f, 9.0f), dt);
      EXPECT_NEAR(d.localVelocity.x, 9.9f, 1e-4f) << lava << " " << dt;
    }
  }
}

TEST_F(Liquids, LavaHurtsWithoutTheWaterRequestAndKeepsTheWaterHeight) {
  world.lavaZ = 10.0f;
  // In water this speed and a depth of 0.5 would give a splash of size 1; in lava the size is 0.
  Step(9.5f, 0.0f, 25.0f);
  EXPECT_TRUE(data.inLava);
  ASSERT_EQ(world.damages.size(), 1u);
  EXPECT_EQ(world.damages[0].hitType, L::c_damageLava);
  EXPECT_NEAR(world.damages[0].amount, 30.0f * kDt, 1e-5f);
  EXPECT_EQ(world.damageRequests, 0);
  ASSERT_EQ(world.splashes.size(), 1u);
  EXPECT_EQ(world.splashes[0].surface, L::c_surfaceLava);
  EXPECT_EQ(world.splashes[0].size, 0);
  EXPECT_NEAR(data.heightAboveLiquid, -0.5f, 1e-4f);
  // Water with no lava: the water's height survives the lava update.
  World water;
  gmMorphonData d;
  d.host = &host;
  water.waterZ = 10.0f;
  water.UpdateWater(d, mlVector3D(0.0f, 0.0f, 12.0f), 3.0f, kDt);
  water.UpdateLava(d, mlVector3D(0.0f, 0.0f, 12.0f), kDt);
  // The height is kept although the robot is above the surface and not in the water.
  EXPECT_NEAR(d.heightAboveLiquid, 2.0f, 1e-4f);
  // Neither: none.
  World dry;
  dry.UpdateWater(d, mlVector3D(0.0f, 0.0f, 12.0f), 3.0f, kDt);
  dry.UpdateLava(d, mlVector3D(0.0f, 0.0f, 12.0f), kDt);
  EXPECT_EQ(d.heightAboveLiquid, L::c_noLiquid);
}

TEST_F(Liquids, WaterEnteredFromAFallAndFromAWalk) {
  // From a fall: high above, then under in one frame at falling speed.
  world.waterZ = 10.0f;
  // 20 above the surface the height is already known, but the robot is not in the water, so no
  // splash comes yet.
  Step(30.0f, 25.0f, 40.0f);
  EXPECT_FALSE(data.inWater);
  EXPECT_NEAR(data.heightAboveLiquid, 20.0f, 1e-4f);
  Step(8.0f, 3.0f, 40.0f);
  EXPECT_TRUE(data.inWater);
  ASSERT_EQ(world.splashes.size(), 1u);
  // The depth is 2 above the feet plus 3 below them, 5 in all, and the speed of 40 is past the
  // limit: the large splash.
  EXPECT_EQ(world.splashes[0].size, 2);
  // From a walk: along a shore into shallow water at walking pace.
  World shore;
  gmMorphonData d;
  d.host = &host;
  shore.waterZ = 1.0f;
  // The surface at 1 is crossed on the third step. The fourth is still partly under and must go on
  // with the same wake, hence a single start.
  for (float z : {1.5f, 1.2f, 0.9f, 0.6f}) {
    d.SetLocalVelocity(mlVector3D(4.8f, 0.0f, 0.0f));
    shore.UpdateWater(d, mlVector3D(0.0f, 0.0f, z), 0.0f, kDt);
  }
  EXPECT_TRUE(d.inWater);
  EXPECT_TRUE(shore.splashes.empty());
  EXPECT_EQ(shore.wakeStarts, 1);
}

// The debug output tells each stay in the lava on leaving it, with the damage of that stay alone, whichever way
// the robot leaves (climbing over the surface, or the lava gone under it).
TEST_F(Liquids, EachStayInTheLavaToldOnLeavingWithItsOwnBurn) {
  world.lavaZ = 1.0f;
  testing::internal::CaptureStderr();
  // Each frame in the lava burns 30 × 1/30 = 1, the entering frame included, so ten frames make
  // the 10.0 of the first message and the four below the 4.0 of the second.
  for (int frame = 0; frame < 10; ++frame) Step(0.5f, 0.5f);
  Step(1.5f, 1.5f);
  for (int frame = 0; frame < 4; ++frame) Step(0.5f, 0.5f);
  world.lavaZ.reset();
  Step(0.5f, 0.5f);
  // A second step without lava: leaving must be told once and not on each dry frame.
  Step(0.5f, 0.5f);
  const std::string output = testing::internal::GetCapturedStderr();
  EXPECT_EQ(output,
            "gmMorphonActor: into lava at 4.0 -3.0\n"
            "gmMorphonActor: out of lava, burnt 10.0\n"
            "gmMorphonActor: into lava at 4.0 -3.0\n"
            "gmMorphonActor: out of lava, burnt 4.0\n");
  // 10 + 4 frames in the lava; the frames outside it add no damage.
  EXPECT_EQ(world.damages.size(), 14u);
}

TEST_F(Liquids, TheOceanCountsAsWaterWithoutAProbeHit) {
  // Neither probe finds a surface here, so the ocean's level alone puts the robot 1 under, 4 − 5 =
  // -1.
  world.oceanZ = 5.0f;
  Step(4.0f, 2.0f);
  EXPECT_TRUE(data.inWater);
  EXPECT_NEAR(data.heightAboveLiquid, -1.0f, 1e-5f);
  world.oceanZ.reset();
  Step(4.0f, 2.0f);
  EXPECT_FALSE(data.inWater);
  // With the ocean gone too, the height goes back to the marker for no liquid instead of keeping
  // the last value.
  EXPECT_EQ(data.heightAboveLiquid, L::c_noLiquid);
}

}  // namespace liquidsTest
