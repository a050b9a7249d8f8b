#include "foundation/input/IL_AxisWithDeadZoneInput.h"

#include <gtest/gtest.h>

namespace {

// An axis whose raw reading the test sets, over a raw range the test chooses.
template <typename Base>
class TestAxis : public Base {
 public:
  TestAxis(int rawMin, int rawMax) : Base(qorString("Test Axis")), m_min(rawMin), m_max(rawMax) {}
  int RawValue() const override { return raw; }
  int RawMinValue() const override { return m_min; }
  int RawMaxValue() const override { return m_max; }
  int raw = 0;

 private:
  int m_min, m_max;
};

}  // namespace

TEST(ilAxisInput, SetRangeMapsTheRawRangeLinearly) {
  TestAxis<ilAxisInput> axis(0, 255);
  axis.SetRange(-1.0f, 1.0f);
  axis.raw = 0;
  EXPECT_FLOAT_EQ(axis.Value(), -1.0f);
  axis.raw = 255;
  EXPECT_FLOAT_EQ(axis.Value(), 1.0f);
  EXPECT_EQ(axis.UncalibratedRawValue(), 255);
}

TEST(ilAxisWithDeadZoneInput, SteadyReadingInsideTheDeadZoneRecentres) {
  TestAxis<ilAxisWithDeadZoneInput> axis(-100, 100);
  axis.SetRangeWithDeadZone(-1.0f, 1.0f, 0.3f);  // value = raw / 100
  axis.raw = 5;
  EXPECT_EQ(axis.Value(), 0.0f);
  EXPECT_EQ(axis.Value(), 0.0f);
  const float v = 0.01f * 5;
  EXPECT_EQ(axis.Centre(), v);
  axis.raw = 50;
  const float half = 0.01f * 50;
  EXPECT_FLOAT_EQ(axis.Value(), 1.0f * (half - v) / (1.0f - v));
}

TEST(ilAxisWithDeadZoneInput, UnsteadyReadingInsideTheDeadZoneKeepsTheOldCentre) {
  TestAxis<ilAxisWithDeadZoneInput> axis(-100, 100);
  axis.SetRangeWithDeadZone(-1.0f, 1.0f, 0.3f);
  axis.raw = 90;
  axis.Value();
  axis.raw = 80;
  axis.Value();  // history 0.8, 0.9: unequal, so a new reading of 0.1 is unsteady
  axis.raw = 10;
  EXPECT_FLOAT_EQ(axis.Value(), 0.1f) << "relative to the centre 0";
  EXPECT_EQ(axis.Centre(), 0.0f);
  axis.raw = -20;  // history 0.1, 0.8: still unsteady
  EXPECT_FLOAT_EQ(axis.Value(), -1.0f * (0.0f - (-0.2f)) / (0.0f - (-1.0f)));
  axis.raw = -20;  // equals the last reading: steady
  EXPECT_EQ(axis.Value(), 0.0f);
  EXPECT_FLOAT_EQ(axis.Centre(), -0.2f);
}

TEST(ilAxisWithDeadZoneInput, DefaultsBeforeAnyRangeIsSet) {
  TestAxis<ilAxisWithDeadZoneInput> axis(0, 255);
  axis.SetRange(0.0f, 1.0f);  // dead zone 0.3, output −1..1, centre 0 stay
  axis.raw = 51;              // 0.2: inside the dead zone, history 0, 0 equal
  EXPECT_EQ(axis.Value(), 0.0f);
  EXPECT_FLOAT_EQ(axis.Centre(), 0.2f);
  axis.raw = 255;
  EXPECT_FLOAT_EQ(axis.Value(), (1.0f - 0.2f) / (1.0f - 0.2f));
}
