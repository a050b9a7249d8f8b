/*
 * Checks how a peripheral turns the state of its inputs into button masks and axis values. The
 * fixture builds a pad from three fake buttons and a fake axis, with a configuration that gives
 * flags by name. A test sets the fake states, calls Update and looks at the current, down and up
 * masks, which change only with that call. Configure has to come first, as inputs without a flag
 * do not show in the masks.
 */
#include "foundation/input/IL_Peripheral.h"

#include "foundation/input/IL_AxisInput.h"
#include "foundation/input/IL_ButtonInput.h"
#include "foundation/input/IL_PeripheralConfig.h"

#include <gtest/gtest.h>

// Named, not anonymous: the fixture is the base of the test classes gtest declares outside it.
namespace peripheraltest {

class TestButton : public ilButtonInput {
 public:
  explicit TestButton(const char* name) : ilButtonInput(qorString(name)) {}
  bool IsDown() const override { return down; }
  bool down = false;
};

class TestAxis : public ilAxisInput {
 public:
  // Maps raw -100 to 100 onto -1 to 1, so the value is raw / 100. The call stands in the
  // constructor body, where the overrides of the raw limits below are already in effect.
  explicit TestAxis(const char* name) : ilAxisInput(qorString(name)) { SetRange(-1.0f, 1.0f); }
  int RawValue() const override { return raw; }
  int RawMinValue() const override { return -100; }
  int RawMaxValue() const override { return 100; }
  int raw = 0;
};

class PeripheralTest : public ::testing::Test {
 protected:
  PeripheralTest() : pad(ilPeripheralType_DualShock, qorString("Pad")), config(ilPeripheralType_DualShock) {
    // The pointers are kept so that tests can change the inputs after the pad has them. The
    // fixture itself does not delete them.
    pad.AddButton(cross = new TestButton("Cross"));
    pad.AddButton(start = new TestButton("Start"));
    pad.AddButton(spare = new TestButton("Spare"));
    pad.AddAxis(stick = new TestAxis("Stick"));
    config.ButtonMapping().insert(qorString("Cross"), 0x1);
    config.ButtonMapping().insert(qorString("Start"), 0x8);
    // No input has this name. Configure still returns true, so a configuration may name more than
    // the pad offers.
    config.ButtonMapping().insert(qorString("Unknown"), 0x40);
    config.AxisMapping().insert(qorString("Stick"), 0x100);
  }

  ilPeripheral pad;
  ilPeripheralConfig config;
  TestButton* cross;
  TestButton* start;
  TestButton* spare;
  TestAxis* stick;
};

}  // namespace peripheraltest

using namespace peripheraltest;

TEST_F(PeripheralTest, DownOnTheFirstHeldUpdateAndUpOnce) {
  ASSERT_TRUE(pad.Configure(&config, false));
  cross->down = true;
  pad.Update(false);
  EXPECT_EQ(pad.ButtonCurrent(), 0x1u);
  EXPECT_EQ(pad.ButtonDown(), 0x1u);
  EXPECT_EQ(pad.ButtonUp(), 0u);
  pad.Update(false);
  EXPECT_EQ(pad.ButtonCurrent(), 0x1u);
  EXPECT_EQ(pad.ButtonDown(), 0u);
  // One button is released and another pressed within the same update: the current and down masks
  // both become 0x8, and the up mask holds 0x1 for this update only.
  cross->down = false;
  start->down = true;
  pad.Update(false);
  EXPECT_EQ(pad.ButtonCurrent(), 0x8u);
  EXPECT_EQ(pad.ButtonDown(), 0x8u);
  EXPECT_EQ(pad.ButtonUp(), 0x1u);
  pad.Update(false);
  EXPECT_EQ(pad.ButtonUp(), 0u);
}

TEST_F(PeripheralTest, UnmappedInputsNeverReachTheMasks) {
  spare->down = true;
  stick->raw = 100;
  pad.Update(false);
  EXPECT_EQ(pad.ButtonCurrent(), 0u) << "not configured";
  ASSERT_TRUE(pad.Configure(&config, false));
  pad.Update(false);
  // The stick stands at 1.0 and sets its bit 0x100, while the spare button is held but adds
  // nothing.
  EXPECT_EQ(pad.ButtonCurrent(), 0x100u) << "the spare button has no flag";
  EXPECT_EQ(pad.AxisValue(0x200), 0.0f);
}

TEST_F(PeripheralTest, AxisSetsItsBitAbovePointOne) {
  ASSERT_TRUE(pad.Configure(&config, false));
  // The limit is exclusive: raw 11 gives 0.11 and sets the bit, raw 10 gives 0.1 and does not. A
  // negative value does not count, however large.
  struct {
    int raw;
    unsigned mask;
  } cases[] = {{50, 0x100}, {11, 0x100}, {10, 0}, {-50, 0}};
  for (const auto& c : cases) {
    stick->raw = c.raw;
    pad.Update(false);
    EXPECT_EQ(pad.ButtonCurrent(), c.mask) << c.raw;
  }
  stick->raw = 50;
  EXPECT_FLOAT_EQ(pad.AxisValue(0x100), 0.5f);
}

TEST_F(PeripheralTest, ConfigureWithoutKeepingFlagsClearsButtonsButNotAxisFlags) {
  ASSERT_TRUE(pad.Configure(&config, false));
  ilPeripheralConfig other(ilPeripheralType_DualShock);
  other.ButtonMapping().insert(qorString("Start"), 0x2);
  // This configuration names only Start, so the old flag of Cross is dropped and no axis is
  // entered.
  ASSERT_TRUE(pad.Configure(&other, false));
  EXPECT_EQ(cross->Flag(), 0u);
  EXPECT_EQ(start->Flag(), 0x2u);
  EXPECT_EQ(stick->Flag(), 0x100u) << "the axis keeps its flag";
  stick->raw = 50;
  EXPECT_EQ(pad.AxisValue(0x100), 0.0f) << "but is no longer found by id";
  pad.Update(false);
  EXPECT_EQ(pad.ButtonCurrent(), 0u);

  // With true the flags already given stay, and the next configuration only adds to them.
  ASSERT_TRUE(pad.Configure(&config, true));
  ilPeripheralConfig more(ilPeripheralType_DualShock);
  more.ButtonMapping().insert(qorString("Spare"), 0x4);
  ASSERT_TRUE(pad.Configure(&more, true));
  EXPECT_EQ(cross->Flag(), 0x1u) << "kept";
  EXPECT_EQ(spare->Flag(), 0x4u);
}

TEST_F(PeripheralTest, OnlyItsOwnTypeIsAccepted) {
  ilPeripheralConfig wrong(ilPeripheralType_Joystick);
  wrong.ButtonMapping().insert(qorString("Cross"), 0x1);
  EXPECT_FALSE(pad.Configure(&wrong, false));
  EXPECT_FALSE(pad.IsConfigured());
  EXPECT_EQ(cross->Flag(), 0u);
  ilPeripheralConfig none;
  EXPECT_EQ(none.Type(), ilPeripheralType_Unknown);
  EXPECT_FALSE(pad.AcceptsConfig(&none));
}

TEST_F(PeripheralTest, BaseOperationsDoNothing) {
  EXPECT_TRUE(pad.GetAnalogState());
  EXPECT_FALSE(pad.RenderToDisplay(nullptr, true));
  EXPECT_FALSE(pad.DebugKeyDownTransit(1));
  pad.Vibrate(1.0f, 20.0f, 1);
  pad.StopVibration();
  // The pad has a single axis at index 0, so index 1 is past the end and gives null.
  EXPECT_EQ(pad.Axis(1), nullptr);
  EXPECT_EQ(pad.Axis(0), stick);
}
