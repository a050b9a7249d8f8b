/*
 * Checks how the PlayStation 2 peripherals turn a raw pad report into buttons and axes. Each
 * peripheral is built on a pointer to a byte array, and its inputs read that array when asked, so
 * a test writes a byte and queries the input straight away, with no update in between. Covered are
 * the bit and byte positions of the inputs, the thresholds at which an analog byte counts as a
 * button, the scaling and calibration of axes, and the configurations a peripheral accepts.
 */
#include "foundation/input/IL_AxisInput.h"
#include "foundation/input/IL_ButtonInput.h"
#include "foundation/input/IL_DualShockPlaystation2.h"
#include "foundation/input/IL_JoystickPlaystation2.h"
#include "foundation/input/IL_NamcoGunPlaystation2.h"
#include "foundation/input/IL_NeGconPlaystation2.h"
#include "foundation/input/IL_PeripheralConfig.h"
#include "foundation/input/IL_Playstation2CalibratedAxis.h"
#include "tests/support/TS_Input.h"

#include <gtest/gtest.h>

#include <cstdint>

using testsupport::FindAxis;
using testsupport::FindButton;

// Named, not anonymous: the fixture is the base of the test classes gtest declares outside it.
namespace playstation2inputstest {

// Peripherals read a report the test writes (buttons already active-high, as the port leaves them).
class Playstation2InputsTest : public ::testing::Test {
 protected:
  // The report is declared before the pad because the pad is given its address. Bytes 4 to 7 start
  // at 128, which leaves both sticks centred.
  std::uint8_t report[32] = {0, 0x79, 0, 0, 128, 128, 128, 128};
  ilDualShockPlaystation2 pad{ilPeripheralType_DualShock2, qorString("Dual Shock 2(R)"), report, 0, 0};
};

}  // namespace playstation2inputstest

using namespace playstation2inputstest;

TEST_F(Playstation2InputsTest, StickDirectionsAreButtonsPastTheThresholds) {
  // Both limits are exclusive: right needs more than 192 and left less than 64, so 192 and 64
  // themselves press neither.
  struct Case {
    std::uint8_t byte;
    bool right, left;
  } cases[] = {{193, true, false}, {192, false, false}, {128, false, false}, {64, false, false},
               {63, false, true},  {0, false, true},    {255, true, false}};
  ilButtonInput* right = FindButton(pad, "AnalogR Right");
  ilButtonInput* left = FindButton(pad, "AnalogR Left");
  for (const Case& c : cases) {
    report[4] = c.byte;
    EXPECT_EQ(right->IsDown(), c.right) << int(c.byte);
    EXPECT_EQ(left->IsDown(), c.left) << int(c.byte);
  }
  // Byte 7 is the vertical direction of the left stick, where a low value means up.
  report[7] = 10;
  EXPECT_TRUE(FindButton(pad, "AnalogL Up")->IsDown());
  EXPECT_FALSE(FindButton(pad, "AnalogL Down")->IsDown());
}

TEST_F(Playstation2InputsTest, ButtonsReadTheirBits) {
  struct Case {
    const char* name;
    int byte;
    std::uint8_t mask;
  } cases[] = {{"Select", 2, 0x01},   {"L3", 2, 0x02},     {"R3", 2, 0x04},    {"Start", 2, 0x08},
               {"Up", 2, 0x10},       {"Right", 2, 0x20},  {"Down", 2, 0x40},  {"Left", 2, 0x80},
               {"L2", 3, 0x01},       {"R2", 3, 0x02},     {"L1", 3, 0x04},    {"R1", 3, 0x08},
               {"Triangle", 3, 0x10}, {"Circle", 3, 0x20}, {"Cross", 3, 0x40}, {"Square", 3, 0x80}};
  for (const Case& c : cases) {
    ilButtonInput* button = FindButton(pad, c.name);
    // First all bits of the byte except the button's own are set, which shows that it ignores its
    // neighbours. Then its bit alone is set.
    report[c.byte] = static_cast<std::uint8_t>(~c.mask);
    EXPECT_FALSE(button->IsDown()) << c.name;
    report[c.byte] = c.mask;
    EXPECT_TRUE(button->IsDown()) << c.name;
    report[c.byte] = 0;
  }
}

TEST_F(Playstation2InputsTest, DirectionPadAxesFromTwoButtons) {
  ilAxisInput* x = FindAxis(pad, "DPad X");
  ilAxisInput* y = FindAxis(pad, "DPad Y");
  report[2] = 0x80;  // Left
  EXPECT_EQ(x->Value(), -1.0f);
  // Opposite directions held together cancel out to 0.
  report[2] = 0x80 | 0x20;  // Left and Right
  EXPECT_EQ(x->Value(), 0.0f);
  report[2] = 0x40;  // Down
  EXPECT_EQ(y->Value(), 1.0f);
}

TEST_F(Playstation2InputsTest, PressureDirectionPadIsTheDifferenceOfPressures) {
  ilAxisInput* x = FindAxis(pad, "Pressure DPad X");
  report[8] = 200;  // Right
  report[9] = 50;   // Left
  // Right minus Left is 200 - 50 = 150, and the value is 150 / 255, about 0.59.
  EXPECT_EQ(x->RawValue(), 150);
  EXPECT_NEAR(x->Value(), 150.0f / 255.0f, 1e-6);
  // 10 / 255 is about 0.039, which is below 0.05, so the raw value becomes 0 and not 10.
  report[8] = 10;
  report[9] = 0;
  EXPECT_EQ(x->RawValue(), 0) << "a difference under 0.05 is none";
  report[10] = 0;    // Up
  report[11] = 255;  // Down
  EXPECT_EQ(FindAxis(pad, "Pressure DPad Y")->RawValue(), 255);
  EXPECT_FLOAT_EQ(FindAxis(pad, "Pressure Down")->Value(), 1.0f);
}

TEST_F(Playstation2InputsTest, StickAxisScalesAroundTheCentre) {
  ilAxisInput* rightX = FindAxis(pad, "Right X");
  // The centre 128 lies 127 below the top and 128 above the bottom, yet both ends reach full
  // deflection.
  report[4] = 255;
  EXPECT_FLOAT_EQ(rightX->Value(), 1.0f);
  report[4] = 0;
  EXPECT_FLOAT_EQ(rightX->Value(), -1.0f);
}

TEST(Playstation2CalibratedAxis, MapsMinimumCentreAndMaximumPiecewise) {
  std::uint8_t byte = 0;
  Playstation2CalibratedAxis axis(qorString("Wheel"), &byte);
  struct Case {
    std::uint8_t byte;
    // Before any calibration the raw value is the byte itself.
    int raw;
  } identity[] = {{0, 0}, {1, 1}, {126, 126}, {127, 127}, {200, 200}, {255, 255}};
  for (const Case& c : identity) {
    byte = c.byte;
    EXPECT_EQ(axis.RawValue(), c.raw) << int(c.byte);
  }
  axis.Calibrate(20, 100, 200);
  // The lower part maps 20 to 100 onto 0 to 127, the upper part 100 to 200 onto 127 to 255. So 60
  // gives 40 / 80 * 127 = 63.5, cut to 63, and 150 gives 127 + 50 / 100 * 128 = 191. Bytes outside
  // the range stay at the ends.
  Case calibrated[] = {{10, 0}, {20, 0}, {60, 63}, {100, 127}, {150, 191}, {200, 255}, {250, 255}};
  for (const Case& c : calibrated) {
    byte = c.byte;
    EXPECT_EQ(axis.RawValue(), c.raw) << int(c.byte);
  }
  byte = 250;
  EXPECT_EQ(axis.UncalibratedRawValue(), 250);
  // With the minimum equal to the centre the lower part has no width to scale by, so this
  // calibration ends in the fatal error.
  EXPECT_EXIT(axis.Calibrate(100, 100, 200), ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST(Playstation2Gun, PositionIsHighByteThenLowByte) {
  // X is 0x01 * 256 + 0x2C = 300 and Y is 0x00 * 256 + 0xC8 = 200.
  std::uint8_t report[32] = {0, 0x63, 0, 0, 0x01, 0x2C, 0x00, 0xC8};
  ilNamcoGunPlaystation2 gun(ilPeripheralType_Gun, qorString("Namco/Konami GunCON(R)"), report, 0, 0);
  EXPECT_FLOAT_EQ(FindAxis(gun, "X Position")->Value(), 300.0f);
  EXPECT_FLOAT_EQ(FindAxis(gun, "Y Position")->Value(), 200.0f);
  report[3] = 0x20;
  EXPECT_TRUE(FindButton(gun, "Trigger")->IsDown());
  EXPECT_FALSE(FindButton(gun, "B Button")->IsDown());
}

TEST(Playstation2NeGcon, WheelAndAnalogButtons) {
  std::uint8_t report[32] = {0, 0x23, 0, 0, 128, 0, 0, 0};
  ilNeGconPlaystation2 neGcon(ilPeripheralType_NeGcon, qorString("NeGcon(R)"), report, 0, 0);
  // A high wheel byte means left, the reverse of the pad's stick, where a high byte means right.
  report[4] = 200;
  EXPECT_TRUE(FindButton(neGcon, "WheelLeft")->IsDown());
  EXPECT_FALSE(FindButton(neGcon, "WheelRight")->IsDown());
  // The button needs more than 128, so 128 itself is still up. L1 below is already down at 1.
  report[5] = 128;
  EXPECT_FALSE(FindButton(neGcon, "I Button")->IsDown());
  report[5] = 129;
  EXPECT_TRUE(FindButton(neGcon, "I Button")->IsDown());
  report[7] = 0x01;
  EXPECT_TRUE(FindButton(neGcon, "L1")->IsDown());
  report[6] = 255;
  EXPECT_FLOAT_EQ(FindAxis(neGcon, "Left Pedal")->Value(), 1.0f);
}

TEST(Playstation2Peripherals, WhichConfigurationsEachAccepts) {
  std::uint8_t report[32] = {};
  ilDualShockPlaystation2 dualShock(ilPeripheralType_DualShock, qorString("Dual Shock(R)"), report, 0, 0);
  ilJoystickPlaystation2 joystick(ilPeripheralType_Joystick, qorString("Joystick"), report, 0, 0);
  // Runs from the unknown type -1 up to 9, so that refusals are checked on both sides of the
  // accepted types.
  for (int type = -1; type <= 9; ++type) {
    ilPeripheralConfig config(static_cast<ilPeripheralType>(type));
    EXPECT_EQ(dualShock.AcceptsConfig(&config), type == 0 || type == 1 || type == 2) << type;
    EXPECT_EQ(joystick.AcceptsConfig(&config), type == 3) << type;
  }
  // This pad is built as the first Dual Shock type. The fixture's pad, built as the second, does
  // have the pressure axes.
  EXPECT_EQ(dualShock.AxisCount(), 6) << "four sticks and the direction pad; no pressures";
}
