// The companion ability base over a host of the test's own (which allows, refuses and counts the pulses):
// the ten activation types, pulses, drain, recharge, the freeze, the minimum per shot, the bar's fraction; the
// factory's table; the four slots kept in step with the attached companions.
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/player/abilities/GM_GizmiteAbilityBallisticShield.h"
#include "game/player/abilities/GM_GizmiteAbilityEmergencyWarpGate.h"
#include "game/player/abilities/GM_GizmiteAbilityGizmiteSensor.h"
#include "game/player/abilities/GM_GizmiteAbilityGlide.h"
#include "game/player/abilities/GM_GizmiteAbilityHeavyAssaultBlaster.h"
#include "game/player/abilities/GM_GizmiteAbilityReflectionShield.h"
#include "game/player/abilities/GM_GizmiteAbilityRevive.h"
#include "game/player/abilities/GM_GizmiteAbilityVitrionSensor.h"
#include "game/player/abilities/GM_GizmiteAbilityVitrionShield.h"
#include "game/player/abilities/GM_GizmiteFactory.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonGizmiteSlots.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gizmiteAbilityTest {

// The answers are plain switches that a test can flip between two frames. All start as yes, so a
// test names only what it refuses.
class Host : public gmMorphonStateHost {
 public:
  bool AllowGizmite(std::uint64_t) override { return allow; }
  bool PulseGizmite(std::uint64_t, std::uint32_t flags) override {
    // The flags are stored before the answer is given, so a refused pulse is recorded as well; the
    // refusal test reads them from exactly such a pulse.
    flagsSeen.push_back(flags);
    return acceptPulse;
  }
  bool RechargeGizmite(std::uint64_t) override { return recharge; }
  bool allow = true;
  bool acceptPulse = true;
  bool recharge = true;
  std::vector<std::uint32_t> flagsSeen;
};

// An ability whose tuning the test sets as a static record would; it counts its pulses.
class Ability : public gmGizmiteAbility {
 public:
  // The drain rate and the minimum per shot are left as the base sets them, so a test that depends
  // on either sets it itself or, like the toggle test, measures the base's own drain.
  Ability(int type, int segments, float rechargeRate) : gmGizmiteAbility(0x1) {
    m_activationType = type;
    // A full bar is every segment whole and no partial charge: with one segment and 0.0 partial
    // the fraction reads 1.0.
    m_segments = m_currentSegments = segments;
    m_partialCharge = 0.0f;
    m_rechargeRate = m_depletedRechargeRate = rechargeRate;
    m_pulseInterval = 0.0f;
  }
  void DoPulse(gmMorphonData&, float) override { ++pulses; }
  void SetDrainRate(float rate) { m_drainRate = rate; }
  void SetMinimumPerShot(float minimum) { m_minimumChargePerShot = minimum; }
  void SetPulseInterval(float interval) { m_pulseInterval = interval; }
  int pulses = 0;
};

struct Robot {
  // The data points at the host beside it, so a copied Robot would still ask the first one's host.
  // The host is declared first and therefore outlives the data.
  Robot() { data.host = &host; }
  // One frame with the button as given.
  void Frame(gmGizmiteAbility& ability, bool down, float dt) {
    // The button is set before Update because a press has to count in its own frame: the type
    // table expects activation on frame 0, the frame of the first press.
    ability.SetButtonDown(down);
    ability.Update(data, dt);
    ability.PostUpdate(data, dt);
  }
  Host host;
  gmMorphonData data;
};

// Plays one button pattern to each type and compares the activation frame by frame. Type 0 follows
// the button, 2 is on for the press frame, 3 for the release frame and 4 for both, while 7 flips
// at each press: on at frame 0, off at frame 4.
TEST(GizmiteAbility, EachActivationTypeTurnsTheButtonIntoActivationByItsRule) {
  // Press on frames 0 and 4, release on 2 and 5; a full bar that neither drains nor recharges.
  const bool buttons[6] = {true, true, false, false, true, false};
  struct Case {
    int type;
    bool activated[6];
    int pulses;
  };
  // The last number counts pulses, which need not match the active frames: type 4 is active on
  // frames 0, 2, 4 and 5 but pulses twice, and type 1 is active on all six and never pulses.
  const Case cases[] = {
      {0, {1, 1, 0, 0, 1, 0}, 3}, {1, {1, 1, 1, 1, 1, 1}, 0}, {2, {1, 0, 0, 0, 1, 0}, 2},
      {3, {0, 0, 1, 0, 0, 1}, 2}, {4, {1, 0, 1, 0, 1, 1}, 2}, {5, {0, 0, 1, 0, 0, 1}, 2},
      {6, {1, 0, 0, 0, 1, 0}, 2}, {7, {1, 1, 1, 1, 0, 0}, 4}, {8, {1, 1, 1, 1, 0, 0}, 4},
      {9, {1, 1, 0, 0, 1, 0}, 3},
  };
  for (const Case& c : cases) {
    Robot robot;
    Ability ability(c.type, 1, 0.0f);
    // Without this the base's own drain would empty a toggled ability's single segment after one
    // frame of 1/30 s, and its row of four active frames could not hold.
    ability.SetDrainRate(0.0f);
    for (int frame = 0; frame < 6; ++frame) {
      robot.Frame(ability, buttons[frame], 1.0f / 30.0f);
      EXPECT_EQ(ability.GetActivated(), c.activated[frame]) << "type " << c.type << " frame " << frame;
    }
    EXPECT_EQ(ability.pulses, c.pulses) << "type " << c.type;
    EXPECT_EQ(ability.GetCurrentChargeSegment(), 1) << "type " << c.type;
  }
}

TEST(GizmiteAbility, WithoutARechargeTimeTheSegmentTypesPulseWithoutSpending) {
  for (int type : {0, 2, 3, 4}) {
    Robot robot;
    Ability ability(type, 1, 0.0f);
    // The button goes down on even frames and up on odd ones, so the press and release types both
    // get many chances. If a pulse cost a segment, the single one would be gone after the first.
    for (int frame = 0; frame < 20; ++frame) robot.Frame(ability, frame % 2 == 0, 1.0f / 30.0f);
    EXPECT_GT(ability.pulses, 0) << type;
    EXPECT_EQ(ability.GetCurrentChargeSegment(), 1) << type;
    EXPECT_FLOAT_EQ(ability.GetChargePercentage(), 1.0f) << type;
  }
  // With a recharge rate, each pulse costs a whole segment.
  Robot robot;
  Ability ability(2, 3, 0.5f);
  // Recharging is refused so that the frame shows the pulse's cost alone: 3 segments less 1 is 2.
  // Otherwise 0.5 a second over 1/30 s could add about 0.017 of partial charge.
  robot.host.recharge = false;
  robot.Frame(ability, true, 1.0f / 30.0f);
  EXPECT_EQ(ability.pulses, 1);
  EXPECT_EQ(ability.GetCurrentChargeSegment(), 2);
  EXPECT_FLOAT_EQ(ability.GetPartialCharge(), 0.0f);
}

TEST(GizmiteAbility, AToggledAbilityDrainsThirtySegmentsASecond) {
  Robot robot;
  // At the base's drain of 30 segments a second, a frame of 1/30 s takes 30 x 1/30 = 1 segment, so
  // the five segments read 4 after the first frame and 2 after the third.
  Ability ability(7, 5, 0.0f);
  robot.Frame(ability, true, 1.0f / 30.0f);
  EXPECT_EQ(ability.GetCurrentChargeSegment(), 4) << "one segment per pulse at 30 frames a second";
  // The button is up from here on. A toggled ability stays on without it, and the drain goes on
  // with it.
  robot.Frame(ability, false, 1.0f / 30.0f);
  robot.Frame(ability, false, 1.0f / 30.0f);
  EXPECT_EQ(ability.GetCurrentChargeSegment(), 2);
  EXPECT_TRUE(ability.GetActivated());
  // Running dry forces it off with an empty bar.
  for (int frame = 0; frame < 4; ++frame) robot.Frame(ability, false, 1.0f / 30.0f);
  EXPECT_FALSE(ability.GetActivated());
  EXPECT_EQ(ability.GetCurrentChargeSegment(), 0);
  EXPECT_FLOAT_EQ(ability.GetPartialCharge(), 0.0f);
}

TEST(GizmiteAbility, AShortChargeUpTapCostsTheMinimumPerShot) {
  Robot robot;
  Ability ability(6, 1, 0.0f);
  // At one segment a second, holding for 0.1 s spends 0.1. That is below the minimum of 0.4, so
  // the release has to take the missing 0.3.
  ability.SetDrainRate(1.0f);
  ability.SetMinimumPerShot(0.4f);
  robot.Frame(ability, true, 0.1f);
  EXPECT_NEAR(ability.GetChargeUp(), 0.1f, 1e-6f);
  EXPECT_NEAR(ability.GetChargePercentage(), 0.9f, 1e-6f);
  robot.Frame(ability, false, 0.1f);
  EXPECT_NEAR(ability.GetChargePercentage(), 0.6f, 1e-6f) << "0.1 drained and 0.3 more on the release";
  EXPECT_EQ(ability.GetChargeUp(), 0.0f);
}

TEST(GizmiteAbility, AFreezeBlocksTheRechargeForItsTime) {
  Robot robot;
  Ability ability(0, 4, 1.0f);
  // The bar must not be full, or there would be no room in which a recharge could show.
  ability.SetCurrentChargeSegment(1);
  ability.FreezeCharging(1.0f);
  for (int frame = 0; frame < 3; ++frame) {
    robot.Frame(ability, false, 0.25f);
    EXPECT_EQ(ability.GetPartialCharge(), 0.0f) << frame;
  }
  // Four steps of 0.25 s bring the timer from 1.0 to exactly 0, and this same frame already
  // recharges: the timer is counted down before the recharge is decided, and 0 no longer blocks.
  robot.Frame(ability, false, 0.25f);
  EXPECT_FLOAT_EQ(ability.GetPartialCharge(), 0.25f) << "the fourth quarter second recharges";
  robot.Frame(ability, false, 0.25f);
  robot.Frame(ability, false, 0.25f);
  // At 0 the timer is counted down once more, to -0.25, and a negative timer is left alone. That
  // is why two further frames leave it at -0.25 and not at -0.5.
  EXPECT_FLOAT_EQ(ability.GetFreezeTimer(), -0.25f) << "the timer stops just below 0";
  EXPECT_EQ(ability.GetCurrentChargeSegment(), 1);
  EXPECT_FLOAT_EQ(ability.GetPartialCharge(), 0.75f);
  // The state may forbid recharging as well.
  robot.host.recharge = false;
  robot.Frame(ability, false, 0.25f);
  EXPECT_FLOAT_EQ(ability.GetPartialCharge(), 0.75f);
  robot.host.recharge = true;
  // A partial charge that passes 1 is carried over: 0.75 + 0.5 = 1.25 gives one more whole segment
  // and 0.25 left over.
  robot.Frame(ability, false, 0.5f);
  EXPECT_EQ(ability.GetCurrentChargeSegment(), 2);
  EXPECT_FLOAT_EQ(ability.GetPartialCharge(), 0.25f);
}

TEST(GizmiteAbility, TheBarsFractionCountsWholeAndPartialSegments) {
  Ability ability(0, 3, 0.0f);
  ability.SetCurrentChargeSegment(1);
  // The setter and the getter of this name are no pair: the setter fills the current segment, the
  // getter gives the whole bar. Here that is (1 + 0.5) / 3 = 0.5.
  ability.SetChargePercentage(0.5f);
  EXPECT_FLOAT_EQ(ability.GetChargePercentage(), 0.5f);
  EXPECT_EQ(ability.GetChargeSegments(), 3);
}

TEST(GizmiteAbility, ARefusedPulseNeitherFiresNorDrains) {
  Robot robot;
  robot.host.acceptPulse = false;
  Ability ability(9, 2, 1.0f);
  ability.SetPulseInterval(0.5f);
  robot.Frame(ability, true, 0.1f);
  EXPECT_TRUE(ability.GetActivated());
  EXPECT_EQ(ability.pulses, 0);
  EXPECT_EQ(ability.GetCurrentChargeSegment(), 2);
  EXPECT_LT(ability.GetPulseTimer(), 0.0f) << "the timer was not reset";
  ASSERT_FALSE(robot.host.flagsSeen.empty());
  // 0x31 is 0x01 for activated, 0x10 for the changed activation and 0x20 for the changed button.
  // Only the first frame of a press carries all three.
  EXPECT_EQ(robot.host.flagsSeen.front(), 0x31u) << "activated, activation and button changed";
  // Accepted, it fires at once and waits for its interval.
  robot.host.acceptPulse = true;
  robot.Frame(ability, true, 0.1f);
  EXPECT_EQ(ability.pulses, 1);
  // The timer is set to the interval and not added to its overdue negative value, so it reads 0.5
  // exactly. The next frame of 0.1 s leaves it above 0 and no pulse comes.
  EXPECT_FLOAT_EQ(ability.GetPulseTimer(), 0.5f);
  robot.Frame(ability, true, 0.1f);
  EXPECT_EQ(ability.pulses, 1);
}

TEST(GizmiteAbility, AStateThatForbidsItOrACutSceneKeepsItOff) {
  Robot robot;
  Ability ability(0, 1, 0.0f);
  robot.Frame(ability, true, 0.1f);
  EXPECT_TRUE(ability.GetActivated());
  robot.host.allow = false;
  // The first frame's flags are dropped so that the single entry expected below belongs to the
  // frame in which the state refuses.
  robot.host.flagsSeen.clear();
  robot.Frame(ability, true, 0.1f);
  EXPECT_FALSE(ability.GetActivated()) << "drops out at once";
  ASSERT_EQ(robot.host.flagsSeen.size(), 1u);
  // 0x10 alone: the activation changed and is now off, so 0x01 is missing, and the button is still
  // held, so 0x20 is missing too.
  EXPECT_EQ(robot.host.flagsSeen[0], 0x10u) << "the end of the activation is told";
}

// The factory's table, started and ended by each test.
class GizmiteFactory : public ::testing::Test {
 protected:
  void SetUp() override { gmGizmiteFactory::Startup(); }
  // One test has already shut the factory down itself when this runs, so a second Shutdown has to
  // be harmless.
  void TearDown() override { gmGizmiteFactory::Shutdown(); }
  // Abilities are built in place here, one at a time. Each must be ended by an explicit destructor
  // call before the next is built, and never deleted.
  alignas(std::max_align_t) unsigned char buffer[512];
};

TEST_F(GizmiteFactory, TheHighestSetBitPicksTheAbility) {
  ASSERT_LE(gmGizmiteFactory::MaxGizmiteAbilitySize(), sizeof(buffer));
  gmGizmiteAbility* gate = gmGizmiteFactory::CreateGizmiteAbility(0x80000000ull, nullptr, buffer, sizeof(buffer));
  ASSERT_NE(gate, nullptr);
  EXPECT_NE(dynamic_cast<gmGizmiteAbilityEmergencyWarpGate*>(gate), nullptr);
  EXPECT_EQ(gate->GetMetaGameType(), 0x80000000ull) << "bit 31 alone, not sign-extended";
  gate->~gmGizmiteAbility();
  // 0x3 has bits 0 and 1 set. The higher one decides, so the heavy blaster comes and not the plain
  // one.
  gmGizmiteAbility* blaster = gmGizmiteFactory::CreateGizmiteAbility(0x3, nullptr, buffer, sizeof(buffer));
  ASSERT_NE(blaster, nullptr);
  EXPECT_NE(dynamic_cast<gmGizmiteAbilityHeavyAssaultBlaster*>(blaster), nullptr);
  EXPECT_TRUE(blaster->IsGizmiteWeapon());
  blaster->~gmGizmiteAbility();
  EXPECT_EQ(gmGizmiteFactory::CreateGizmiteAbility(std::uint64_t(1) << 50, nullptr, buffer, sizeof(buffer)), nullptr);
  EXPECT_EQ(gmGizmiteFactory::CreateGizmiteAbility(0, nullptr, buffer, sizeof(buffer)), nullptr);
  EXPECT_EQ(gmGizmiteFactory::CreateGizmiteAbility(0x1, nullptr, nullptr, 0), nullptr) << "no buffer";
}

TEST_F(GizmiteFactory, EveryBitUpTo47MakesItsOwnKindAndTheLargestSizesTheBuffers) {
  for (int bit = 0; bit < 64; ++bit) {
    const std::uint64_t id = std::uint64_t(1) << bit;
    gmGizmiteAbility* ability = gmGizmiteFactory::CreateGizmiteAbility(id, nullptr, buffer, sizeof(buffer));
    if (bit >= 48) {
      EXPECT_EQ(ability, nullptr) << bit;
      continue;
    }
    ASSERT_NE(ability, nullptr) << bit;
    EXPECT_EQ(ability->GetMetaGameType(), id) << bit;
    EXPECT_EQ(static_cast<void*>(ability), static_cast<void*>(buffer)) << "built in the caller's buffer";
    // Bits 0 to 22 are weapons except 14, and beyond them only 26, 42 and 47. A new ability kind
    // has to be entered here as well as in the factory's table.
    const bool weapon = bit <= 22 ? bit != 14 : (bit == 26 || bit == 42 || bit == 47);
    EXPECT_EQ(ability->IsGizmiteWeapon(), weapon) << bit;
    ability->~gmGizmiteAbility();
  }
  // The largest kinds: the warp gate with its prompt, the shields with their colliders, the sensors with what
  // they save.
  EXPECT_EQ(gmGizmiteFactory::MaxGizmiteAbilitySize(),
            std::max({sizeof(gmGizmiteAbilityEmergencyWarpGate), sizeof(gmGizmiteAbilityBallisticShield),
                      sizeof(gmGizmiteAbilityReflectionShield), sizeof(gmGizmiteAbilityVitrionShield),
                      sizeof(gmGizmiteAbilityGizmiteSensor), sizeof(gmGizmiteAbilityVitrionSensor)}));
  gmGizmiteFactory::Shutdown();
  EXPECT_EQ(gmGizmiteFactory::MaxGizmiteAbilitySize(), 0u);
  EXPECT_EQ(gmGizmiteFactory::CreateGizmiteAbility(0x1, nullptr, buffer, sizeof(buffer)), nullptr);
}

TEST_F(GizmiteFactory, SlotsRebuildOnlyWhatChangedAndAGoneGlideTakesItsProp) {
  gmMorphonGizmiteSlots slots(nullptr);
  EXPECT_EQ(slots.GetBufferSize(), gmGizmiteFactory::MaxGizmiteAbilitySize());
  for (int slot = 0; slot < 4; ++slot)
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slots.GetBuffer(slot)) % alignof(std::max_align_t), 0u);
  slots.Initialise({0x1, 0, 0x1000000, 0});
  ASSERT_NE(slots.Get(0), nullptr);
  EXPECT_EQ(slots.Get(1), nullptr) << "an empty slot";
  EXPECT_EQ(slots.Get(4), nullptr);
  EXPECT_EQ(slots.Get(-1), nullptr);
  EXPECT_EQ(slots.FindSlot(0x1000000), 2);
  gmGizmiteAbility* first = slots.Get(0);
  // The charge serves as a mark. A rebuilt ability would lie in the same slot buffer at the same
  // address, so the pointer alone could not show that nothing was rebuilt.
  first->SetChargePercentage(0.25f);
  EXPECT_FALSE(slots.Synchronise({0x1, 0, 0x1000000, 0})) << "nothing changed, nothing built";
  EXPECT_EQ(slots.Get(0), first);
  EXPECT_FLOAT_EQ(slots.Get(0)->GetPartialCharge(), 0.25f) << "its charge kept";
  EXPECT_FALSE(slots.PropDetached(0));
  // The glide goes (no ability for bit 50 comes): its prop is taken off, no tones reload.
  EXPECT_FALSE(slots.Synchronise({0x1, 0, std::uint64_t(1) << 50, 0}));
  EXPECT_EQ(slots.Get(2), nullptr);
  EXPECT_TRUE(slots.PropDetached(0));
  EXPECT_FALSE(slots.PropDetached(1));
  // All four slots full, one after another.
  EXPECT_TRUE(slots.Synchronise({0x2, 0x200000000000, 0x2000000, 0x80000000}));
  for (int slot = 0; slot < 4; ++slot) EXPECT_NE(slots.Get(slot), nullptr) << slot;
  EXPECT_EQ(slots.FindSlot(0x200000000000), 1);
  slots.RemoveAll();
  EXPECT_TRUE(slots.PropDetached(1)) << "the jet pack's prop";
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(slots.Get(slot), nullptr);
}

}  // namespace gizmiteAbilityTest
