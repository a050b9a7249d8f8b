/*
 * Checks the scalar helpers: angle wrapping and interpolation, fast trigonometry, validity tests
 * and small mappings. Wrapped angles lie in the half-open range from -pi up to but not including
 * pi, and several expectations depend on which end is included. The fast functions are swept
 * against the standard library, and the worst error found is compared with a fixed bound. Other
 * tests in this group rely on those bounds for their own tolerances.
 */
#include "foundation/maths/ML_Scalar.h"

#include "tests/support/TS_Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct AngleCase {
  float angle;
  float expected;
};

TEST(MathsAngleNormalise, DocumentedValues) {
  // For -600 the nearest fit is 95 turns, about 596.903, which leaves about -3.097. The tolerance
  // allows for the coarse spacing of floats near 600, roughly 6e-5.
  const AngleCase cases[] = {
      {ts::kPi, -ts::kPi},  // the upper end wraps to the lower one
      {-ts::kPi, -ts::kPi},
      {1.5f * ts::kPi, -0.5f * ts::kPi},
      {-1.5f * ts::kPi, 0.5f * ts::kPi},
      {0.0f, 0.0f},
      {2.0f * ts::kPi, 0.0f},
      {0.25f, 0.25f},
      {-600.0f, -600.0f + 95.0f * 2.0f * ts::kPi},
  };
  for (const AngleCase& c : cases) {
    EXPECT_NEAR(mlAngleNormalise(c.angle), c.expected, 2e-4f) << "angle " << c.angle;
  }
  // Exact on purpose: a result of +pi would lie outside the half-open range, yet pass the
  // tolerance of a looser check around pi.
  EXPECT_EQ(mlAngleNormalise(ts::kPi), -ts::kPi);
}

TEST(MathsAngleNormalise, StaysInRangeAcrossTheDomain) {
  ts::MathsRandom random(11);
  for (int i = 0; i < 20000; ++i) {
    // The lower limit of -630 is about 100.3 turns down, just inside the 100.5 turns that the wrap
    // can handle.
    const float angle = random.Uniform(-630.0f, 2000.0f);
    const float wrapped = mlAngleNormalise(angle);
    ASSERT_GE(wrapped, -ts::kPi) << angle;
    ASSERT_LT(wrapped, ts::kPi) << angle;
    // Same angle: a whole number of turns apart (within the float precision of the input).
    const float turns = (angle - wrapped) / (2.0f * ts::kPi);
    ASSERT_NEAR(turns, std::round(turns), 2e-3f) << angle;
  }
}

TEST(MathsAngleNormalise, BelowTheDomainLeavesTheRange) {
  // -700 radians is more than 100.5 turns down: the turn count goes negative and the result is not wrapped.
  EXPECT_LT(mlAngleNormalise(-700.0f), -ts::kPi);
}

// In the first case the gap is 2pi - 6, about 0.283, and half of it brings 3.0 up to pi, which is
// reported as -pi. The start five full turns up shows that the inputs need not be wrapped
// beforehand.
TEST(MathsAngleInterpolate, TakesTheShorterWay) {
  // From 3.0 toward -3.0 the short way runs up through pi.
  EXPECT_NEAR(mlAngleInterpolate(0.5f, 3.0f, -3.0f), 3.0f + 0.5f * (2.0f * ts::kPi - 6.0f) - 2.0f * ts::kPi, 1e-5f);
  EXPECT_NEAR(mlAngleInterpolate(0.5f, 0.5f, 1.5f), 1.0f, 1e-6f);
  EXPECT_NEAR(mlAngleInterpolate(1.0f, 10.0f * ts::kPi + 0.25f, 0.5f), 0.5f, 1e-4f);
  EXPECT_NEAR(mlAngleInterpolate(0.0f, 0.25f, 0.5f), 0.25f, 1e-6f);
}

TEST(MathsAngleInterpolate, HugeAndNonFiniteAnglesEndTheLoop) {
  EXPECT_TRUE(std::isnan(mlAngleInterpolate(0.5f, std::numeric_limits<float>::infinity(), 0.0f)));
  EXPECT_TRUE(std::isnan(mlAngleInterpolate(0.5f, 0.0f, std::numeric_limits<float>::quiet_NaN())));
  // Near 3e9 neighbouring floats are 256 apart, so subtracting one turn of 6.28 leaves the value
  // unchanged. A loop that removed turns one by one would not finish; the result must still be
  // finite and within half a turn of the target.
  const float result = mlAngleInterpolate(0.0f, 3.0e9f, 1.0f);
  EXPECT_TRUE(std::isfinite(result));
  EXPECT_LE(std::fabs(result - 1.0f), ts::kPi + 1e-3f);
}

TEST(MathsFastTrigonometry, SineAndCosineWithinTheirBound) {
  float worstSine = 0.0f;
  float worstCosine = 0.0f;
  for (int i = -4000; i <= 4000; ++i) {
    const float x = ts::kPi * static_cast<float>(i) / 4000.0f;
    worstSine = std::fmax(worstSine, std::fabs(mlSinFast(x) - std::sin(x)));
    worstCosine = std::fmax(worstCosine, std::fabs(mlCosFast(x) - std::cos(x)));
    float s;
    float c;
    mlSinCosFast(x, &s, &c);
    // The combined function must return exactly what the separate ones do, so callers can swap one
    // for the other without changing results.
    ASSERT_EQ(s, mlSinFast(x));
    ASSERT_EQ(c, mlCosFast(x));
  }
  EXPECT_LT(worstSine, 5e-4f);
  EXPECT_LT(worstCosine, 5e-4f);
}

TEST(MathsFastTrigonometry, CosineWrapsPastPi) {
  // pi/2 + 0.001 shifts to just past pi, which wraps to -pi + 0.001.
  EXPECT_NEAR(mlCosFast(0.5f * ts::kPi + 0.001f), -0.001f, 1e-4f);
  EXPECT_NEAR(mlCosFast(ts::kPi), -1.0f, 5e-4f);
}

// The second argument is two full turns further on and must give nearly the same tangent; its
// slightly wider tolerance covers the precision lost in wrapping.
TEST(MathsFastTrigonometry, TangentWrapsItsArgument) {
  EXPECT_NEAR(mlTanFast(0.5f), std::tan(0.5f), 2e-3f);
  EXPECT_NEAR(mlTanFast(0.5f + 4.0f * ts::kPi), std::tan(0.5f), 3e-3f);
  EXPECT_NEAR(mlTanFast(0.0f), 0.0f, 1e-6f);
}

TEST(MathsFastTrigonometry, InverseFunctionsWithinTheirBound) {
  float worst = 0.0f;
  for (int i = -1000; i <= 1000; ++i) {
    const float x = static_cast<float>(i) / 1000.0f;
    worst = std::fmax(worst, std::fabs(mlArcCosFast(x) - std::acos(x)));
    worst = std::fmax(worst, std::fabs(mlArcSinFast(x) - std::asin(x)));
  }
  EXPECT_LT(worst, 0.0085f);
  // The general bound of 0.0085 would let an angle of 0 come out slightly off, so the end at 1 is
  // checked exactly.
  EXPECT_EQ(mlArcCosFast(1.0f), 0.0f);
  EXPECT_NEAR(mlArcCosFast(-1.0f), ts::kPi, 1e-6f);
}

// Validity means finite. The largest float, the smallest denormal and negative zero are all
// ordinary values and must pass.
TEST(MathsScalar, Validity) {
  EXPECT_FALSE(mlIsValid(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(mlIsValid(std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(mlIsValid(-std::numeric_limits<float>::infinity()));
  EXPECT_TRUE(mlIsValid(std::numeric_limits<float>::max()));
  EXPECT_TRUE(mlIsValid(std::numeric_limits<float>::denorm_min()));
  EXPECT_TRUE(mlIsValid(-0.0f));
}

TEST(MathsScalar, ReciprocalSquareRootAndMapping) {
  EXPECT_FLOAT_EQ(mlInvSqrt(4.0f), 0.5f);
  EXPECT_FLOAT_EQ(mlFabs(-2.5f), 2.5f);
  EXPECT_FLOAT_EQ(mlLinearMapping(0.2f, 0.0f, 0.4f, 0.0f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(mlLinearMapping(0.8f, 0.0f, 0.4f, 0.0f, 1.0f), 2.0f);  // not clamped
  // The value 3 lies halfway between 2 and 4 and so maps halfway between 10 and 20. Here neither
  // range starts at 0, which catches a missing offset.
  EXPECT_FLOAT_EQ(mlLinearMapping(3.0f, 2.0f, 4.0f, 10.0f, 20.0f), 15.0f);
}

}  // namespace
