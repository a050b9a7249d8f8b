/*
 * Checks the random sources and the noise built on them by recomputing the expected numbers
 * independently. The generator tests restate the recurrence or known points, while the noise tests
 * copy the shared generator's state and replay its draws through a small model of the noise. That
 * copy has to be made before the noise object under test is constructed, because constructing the
 * noise consumes draws from the shared generator. Fatal conditions run as death tests, in which
 * the failing call exits a child process and not the test program.
 */
#include "foundation/maths/ML_Random.h"

#include "foundation/maths/ML_InterpolatedRandom.h"
#include "foundation/maths/ML_PerlinNoise.h"
#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "foundation/maths/ML_RandomGeneratorSobol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// The state advances before the first draw, and only its upper 16 bits are used. From 1234 the new
// state is 3067928073, whose upper half is 46812, giving 46812 / 65535, or about 0.7143. The
// second step exceeds 32 bits and relies on unsigned arithmetic wrapping.
TEST(MathsRandom, FirstDrawFollowsTheGenerator) {
  mlRandomGeneratorRange generator;
  const std::uint32_t seed = 1234u * 1664525u + 1013904223u;
  const float first = generator.GetFloat(0.0f, 1.0f);
  EXPECT_EQ(first, static_cast<float>(seed >> 16) * mlRandomGeneratorRange::s_reciprocalMax);
  EXPECT_FLOAT_EQ(first, static_cast<float>(seed >> 16) / 65535.0f);
  const std::uint32_t second = seed * 1664525u + 1013904223u;
  EXPECT_FLOAT_EQ(generator.GetFloat(-2.0f, 2.0f), -2.0f + 4.0f * static_cast<float>(second >> 16) / 65535.0f);
  EXPECT_EQ(mlRandomGeneratorRange::s_reciprocalMax, 1.52590219e-5f);
}

// Equal seeds must give equal sequences. The upper bound is tested as inclusive because the 16-bit
// value can reach 65535, which maps to the top of the range. An empty range must return its single
// value exactly.
TEST(MathsRandom, RepeatableAndWithinRange) {
  mlRandomGeneratorRange a(99);
  mlRandomGeneratorRange b(99);
  for (int i = 0; i < 10000; ++i) {
    const float x = a.GetFloat(-3.0f, 7.0f);
    ASSERT_EQ(x, b.GetFloat(-3.0f, 7.0f));
    ASSERT_GE(x, -3.0f);
    ASSERT_LE(x, 7.0f);
  }
  mlRandomGeneratorRange c;
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(c.GetFloat(5.0f, 5.0f), 5.0f);
  }
}

TEST(MathsRandom, GlobalInstanceLivesWithItsObject) {
  // Holds only while no other mlRandom is alive, so a test that left one behind would fail this
  // check. The inner scope ends the object's life before the pointer is tested again.
  EXPECT_EQ(mlRandom::s_instance, nullptr);
  {
    mlRandom random;
    EXPECT_EQ(mlRandom::s_instance, &random);
    mlRandomGeneratorRange reference;
    EXPECT_EQ(random.GetFloat(0.0f, 1.0f), reference.GetFloat(0.0f, 1.0f));  // seed 1234
  }
  EXPECT_EQ(mlRandom::s_instance, nullptr);
}

TEST(MathsSobol, FirstFivePoints) {
  mlRandomGeneratorSobol sobol;
  // These coordinates are sums of powers of two and so exact in float, which is why the comparison
  // allows no tolerance.
  const float expected[5][2] = {{0.5f, 0.5f}, {0.25f, 0.75f}, {0.75f, 0.25f}, {0.375f, 0.625f}, {0.875f, 0.125f}};
  for (const auto& point : expected) {
    const mlVector2D v = sobol.GetVector();
    EXPECT_EQ(v.x, point[0]);
    EXPECT_EQ(v.y, point[1]);
  }
}

TEST(MathsSobol, LowDiscrepancyOverTheSquare) {
  // The first 2^k points put exactly one point in each of 2^k equal strips along either axis.
  mlRandomGeneratorSobol sobol;
  int strips[2][256] = {};
  // The origin is the sequence's point 0; the generator starts after it.
  strips[0][0] = 1;
  strips[1][0] = 1;
  // 255 draws plus the origin make 256 points for 256 strips. A coordinate picks its strip by
  // truncation, for example 0.375 * 256 = 96. Since the totals match, a strip hit twice would
  // leave another one empty.
  for (int i = 1; i < 256; ++i) {
    const mlVector2D v = sobol.GetVector();
    ASSERT_GE(v.x, 0.0f);
    ASSERT_LT(v.x, 1.0f);
    ++strips[0][static_cast<int>(v.x * 256.0f)];
    ++strips[1][static_cast<int>(v.y * 256.0f)];
  }
  for (int s = 0; s < 256; ++s) {
    ASSERT_EQ(strips[0][s], 1) << s;
    ASSERT_EQ(strips[1][s], 1) << s;
  }
}

// Reaches the end of the sequence without drawing a billion points.
class SobolNearItsEnd : public mlRandomGeneratorSobol {
 public:
  // Starting two below 2^kBits leaves exactly one draw before the sequence runs out.
  SobolNearItsEnd() { m_count = (1u << kBits) - 2u; }
};

TEST(MathsSobolDeathTest, DrawingPastTheSequenceIsFatal) {
  SobolNearItsEnd sobol;
  sobol.GetVector();  // the last point
  EXPECT_EXIT(sobol.GetVector(), ::testing::ExitedWithCode(1), "Generic fatal error");
}

// The values below follow the shared noise generator, mirrored from a copy of its state.
class NoiseMirror {
 public:
  // Holds the generator by value, so drawing from the mirror does not advance the shared one.
  NoiseMirror() : m_generator(mlxInterpolatedRandom::GetSharedGenerator()) {}
  float Draw() { return m_generator.GetFloat(-1.0f, 1.0f); }

 private:
  mlRandomGeneratorRange m_generator;
};

// Models one noise segment: r holds the last three raw draws and p four smoothed control points.
// Construction takes seven draws, three to fill r and one for each point, so several windows must
// be built in the same order as the octaves they stand for.
struct NoiseWindow {
  float r[3];
  float p[4];

  explicit NoiseWindow(NoiseMirror& mirror) {
    for (float& x : r) {
      x = mirror.Draw();
    }
    for (float& point : p) {
      point = Next(mirror);
    }
  }
  // Smooths with weights 1/4, 1/2, 1/4, then slides the draws along. For example r = {0.4, 0.8, 0}
  // gives 0.1 + 0.4 + 0 = 0.5. The weights add up to 1, so a point stays within -1 to 1.
  float Next(NoiseMirror& mirror) {
    const float point = 0.25f * r[0] + 0.5f * r[1] + 0.25f * r[2];
    r[0] = r[1];
    r[1] = r[2];
    r[2] = mirror.Draw();
    return point;
  }
  void Shift(NoiseMirror& mirror) {
    p[0] = p[1];
    p[1] = p[2];
    p[2] = p[3];
    p[3] = Next(mirror);
  }
  // The cubic gives p[1] at u = 0 and p[2] at u = 1. After a shift the old p[2] is the new p[1],
  // so neighbouring segments meet without a jump.
  float Value(float u) const {
    const float a0 = p[3] - p[2] - p[0] + p[1];
    const float a1 = p[0] - p[1] - a0;
    const float a2 = p[2] - p[0];
    return a0 * u * u * u + a1 * u * u + a2 * u + p[1];
  }
};

TEST(MathsInterpolatedRandom, AdvancesWholePeriodsThenEvaluatesTheCubic) {
  NoiseMirror mirror;
  NoiseWindow window(mirror);
  mlxInterpolatedRandom noise;
  EXPECT_FLOAT_EQ(noise.GetValue(0.0f), window.p[1]);  // u = 0 is the second control point

  // With a period of 1, advancing by 2.5 crosses two segments and stops at u = 0.5. The later step
  // of 0.25 continues from there to 0.75, since the noise keeps its position between calls.
  window.Shift(mirror);
  window.Shift(mirror);
  EXPECT_FLOAT_EQ(noise.GetValue(2.5f), window.Value(0.5f));

  noise.SetAmplitude(3.0f);
  EXPECT_FLOAT_EQ(noise.GetValue(0.25f), 3.0f * window.Value(0.75f));
}

TEST(MathsInterpolatedRandom, SmoothAcrossSegmentBoundaries) {
  mlxInterpolatedRandom noise;
  noise.SetPeriod(0.5f);
  float previous = noise.GetValue(0.0f);
  for (int i = 0; i < 2000; ++i) {
    // Each step covers 0.01 / 0.5 = 0.02 of a segment, so the loop crosses about 40 boundaries.
    // Values may exceed 1 because the cubic overshoots: points -1, 1, 1, -1 give 1.5 at u = 0.5.
    const float value = noise.GetValue(0.01f);
    ASSERT_LT(std::fabs(value - previous), 0.2f) << i;  // no jumps where the window shifts
    ASSERT_LE(std::fabs(value), 2.0f);
    previous = value;
  }
}

// The setter accepts a period of 0; the check happens when a value is requested. An enormous time
// step is fatal in the same way, even with a valid period.
TEST(MathsInterpolatedRandomDeathTest, PeriodOfZeroOrLessIsFatal) {
  mlxInterpolatedRandom noise;
  noise.SetPeriod(0.0f);
  EXPECT_EXIT(noise.GetValue(0.1f), ::testing::ExitedWithCode(1), "Generic fatal error");
  noise.SetPeriod(1.0f);
  EXPECT_EXIT(noise.GetValue(1.0e30f), ::testing::ExitedWithCode(1), "Generic fatal error");
}

// The normalisation divides by the amplitudes of all three octaves, 1 + 0.5 + 0.25 = 1.75,
// although only two are summed. Changing the amplitude to 2 rescales every octave, so the sum
// becomes 3.5 and the factor 2 / 3.5 keeps the same value.
TEST(MathsPerlinNoise, OctavesHalveAndOnlyActiveOnesSum) {
  NoiseMirror mirror;
  NoiseWindow octave0(mirror);
  NoiseWindow octave1(mirror);
  NoiseWindow octave2(mirror);
  mlxPerlinNoise noise(3, 2, 1.0f, 4.0f);
  EXPECT_EQ(noise.GetOctave(0).GetAmplitude(), 1.0f);
  EXPECT_EQ(noise.GetOctave(1).GetAmplitude(), 0.5f);
  EXPECT_EQ(noise.GetOctave(2).GetAmplitude(), 0.25f);
  EXPECT_EQ(noise.GetOctave(2).GetPeriod(), 1.0f);
  EXPECT_FLOAT_EQ(noise.GetNormalisation(), 1.0f / 1.75f);

  // dt 1.0: octave 0 (period 4) at u = 0.25, octave 1 (period 2) at u = 0.5; octave 2 is not advanced.
  const float expected = (1.0f * octave0.Value(0.25f) + 0.5f * octave1.Value(0.5f)) / 1.75f;
  EXPECT_NEAR(noise.GetValue(1.0f), expected, 1e-6f);
  (void)octave2;

  noise.SetAmplitude(2.0f);
  EXPECT_FLOAT_EQ(noise.GetNormalisation(), 2.0f / 3.5f);
  noise.SetPeriod(8.0f);
  EXPECT_EQ(noise.GetOctave(1).GetPeriod(), 4.0f);
}

// The active count is clamped to the range from 0 to the number of octaves. With none active the
// sum is empty and the value is 0.
TEST(MathsPerlinNoise, ActiveCountKeptWithinTheOctaves) {
  mlxPerlinNoise tooMany(2, 5, 1.0f, 1.0f);
  EXPECT_EQ(tooMany.GetActiveOctaveCount(), 2);
  mlxPerlinNoise negative(2, -1, 1.0f, 1.0f);
  EXPECT_EQ(negative.GetActiveOctaveCount(), 0);
  EXPECT_EQ(negative.GetValue(1.0f), 0.0f);
}

}  // namespace
