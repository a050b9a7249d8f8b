#include "graphics/effects/GX_OceanSimulation.h"

#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/effects/GX_OceanFourierTransform.h"
#include "tests/support/TS_LowMemoryTextureNotify.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <random>
#include <vector>

namespace {

class OceanSimulation : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    m_previousAllocator = gxMicrocodeClient::ms_DMAMemAllocator;
    gxMicrocodeClient::ms_DMAMemAllocator = &m_memory;
    g_waterCurrentTimeStep = -1.0f;
    g_updateLightingArray = true;
    g_waterUpdateBoundingBox = true;
  }
  void TearDown() override {
    m_ocean.reset();
    gxMicrocodeClient::ms_DMAMemAllocator = m_previousAllocator;
    g_detailTexturePixelArray = nullptr;
    g_detailTexturePixelArray2 = nullptr;
  }
  gxxOceanSimulation& MakeOcean() {
    m_ocean = std::make_unique<gxxOceanSimulation>(1.0f, 0, g_phillipsSpectrumConstant, g_waterWind, g_waterWorldSize);
    return *m_ocean;
  }

  tsLowMemoryTextureNotify m_memory;
  gxTextureNative_Playstation2_Notify* m_previousAllocator = nullptr;
  std::unique_ptr<gxxOceanSimulation> m_ocean;
};

TEST_F(OceanSimulation, BitReversalTableAndTheWaveAtTheCentreOfTheSpectrum) {
  gxxOceanSimulation& ocean = MakeOcean();
  EXPECT_EQ(g_bitReverseArray[1], 32u);
  EXPECT_EQ(g_bitReverseArray[3], 48u);
  EXPECT_EQ(g_bitReverseArray[63], 63u);
  // k = 0: row 32, column 32 carries no energy and has no direction.
  const int centre = 32 * gxxOceanSimulation::kRowStride + 32;
  EXPECT_EQ(ocean.InitialAmplitudes()[centre], std::complex<float>(0.0f, 0.0f));
  EXPECT_EQ(ocean.Directions()[centre].x, 0.0f);
  EXPECT_EQ(ocean.Directions()[centre].y, 0.0f);
  // The fixed test waves replace what the spectrum gave.
  EXPECT_EQ(ocean.InitialAmplitudes()[g_testWaveY * gxxOceanSimulation::kRowStride + g_testWaveX], g_testWave);
}

TEST_F(OceanSimulation, TimeStepsAreClampedAndTheSameStepTwiceChangesNothing) {
  gxxOceanSimulation& ocean = MakeOcean();
  ocean.Update();
  const std::vector<mlVector4D> turned(ocean.Rotations(), ocean.Rotations() + gxxOceanSimulation::kHalfElements);
  ASSERT_NE(turned[0].y, 0.0f);

  ocean.SetTimeStep(0.033333335f, false);  // the step already applied
  for (int i = 0; i < gxxOceanSimulation::kHalfElements; ++i) {
    ASSERT_EQ(ocean.Rotations()[i].x, turned[i].x);
    ASSERT_EQ(ocean.Rotations()[i].w, turned[i].w);
  }

  // A long step: the fastest waves (row 0, column 0) turn by exactly 1.9; initialising turns all back.
  ocean.SetTimeStep(10.0f, true);
  EXPECT_FLOAT_EQ(ocean.Rotations()[0].w, 1.9f);
  EXPECT_EQ(ocean.Rotations()[0].x, 1.0f);
  EXPECT_EQ(ocean.Rotations()[0].y, 0.0f);
  EXPECT_FLOAT_EQ(g_waterCurrentTimeStep, 15.0f);
  // The step above 1.9 is clamped, so the recurrence stays bounded: one update turns by the clamped step.
  ocean.Update();
  EXPECT_FLOAT_EQ(ocean.Rotations()[0].x, 1.0f);
  EXPECT_FLOAT_EQ(ocean.Rotations()[0].y, 1.9f);
}

// The row and column transforms together give the real part of the 2-D inverse transform of the half
// spectrum (rows 0..32, the other rows their conjugates), with the sign of the centred wave numbers.
TEST_F(OceanSimulation, RowsThenColumnsGiveTheInverseTransformOfTheHalfSpectrum) {
  MakeOcean();
  constexpr int kStride = gxxOceanSimulation::kRowStride;
  std::vector<mlVector4D> real(gxxOceanSimulation::kPlaneElements, mlVector4D(0, 0, 0, 0));
  std::vector<mlVector4D> imaginary(real);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  for (int m = 0; m < 33; ++m) {
    for (int n = 0; n < 64; ++n) {
      real[m * kStride + n] = mlVector4D(value(random), value(random), value(random), 0.0f);
      imaginary[m * kStride + n] = mlVector4D(value(random), value(random), value(random), 0.0f);
    }
  }
  const std::vector<mlVector4D> spectrumReal(real), spectrumImaginary(imaginary);
  for (int m = 0; m < 33; ++m) mlInternal_FFT_Row64_Parallel4(&real[m * kStride], &imaginary[m * kStride]);
  for (int c = 0; c < 64; ++c) mlInternal_FFT_Column64_Parallel4(&real[c], &imaginary[c], (c & 1) != 0);

  auto lane = [](const mlVector4D& v, int l) { return l == 0 ? v.x : l == 1 ? v.y : v.z; };
  double worst = 0.0, largest = 0.0;
  for (int l = 0; l < 3; ++l) {
    // Rows first (inverse along x), then the column completed by conjugate symmetry.
    std::vector<std::complex<double>> rows(33 * 64);
    for (int m = 0; m < 33; ++m) {
      for (int x = 0; x < 64; ++x) {
        std::complex<double> sum = 0.0;
        for (int n = 0; n < 64; ++n) {
          const std::complex<double> f(lane(spectrumReal[m * kStride + n], l),
                                       lane(spectrumImaginary[m * kStride + n], l));
          sum += f * std::polar(1.0, 2.0 * M_PI * n * x / 64.0);
        }
        rows[m * 64 + x] = sum;
      }
    }
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        std::complex<double> sum = 0.0;
        for (int v = 0; v < 64; ++v) {
          const std::complex<double> g = v <= 32 ? rows[v * 64 + x] : std::conj(rows[(64 - v) * 64 + x]);
          sum += g * std::polar(1.0, 2.0 * M_PI * v * y / 64.0);
        }
        const double expected = ((x + y) & 1 ? -1.0 : 1.0) * sum.real();
        worst = std::max(worst, std::abs(expected - lane(real[y * kStride + x], l)));
        largest = std::max(largest, std::abs(expected));
      }
    }
  }
  // The twiddles come from the fast sine and cosine (error below 5e-4).
  EXPECT_LT(worst, largest * 0.01) << "worst " << worst << " of " << largest;
}

TEST_F(OceanSimulation, LevelsRepeatTheirEdgesOneTilePeriodOnAndTheTextureComesFromTheLightingTable) {
  gxxOceanSimulation& ocean = MakeOcean();
  std::vector<std::uint32_t> pixels(64 * 64, 0u), pixels2(64 * 64, 0u);
  g_detailTexturePixelArray = pixels.data();
  g_detailTexturePixelArray2 = pixels2.data();
  ocean.Update();
  // Update wrote the first array of each pair and swapped: the new field is array 1.
  const float period = 64.0f * g_waterSizeXY;
  for (int level = 2; level < gxxOceanSimulation::kLevels; ++level) {
    const mlVector4D* v = ocean.GetLevelArray(level, 1);
    const int n = gxxOceanSimulation::LevelQuads(level);
    const int stride = gxxOceanSimulation::LevelStride(level);
    for (int t = 0; t <= n; ++t) {
      EXPECT_FLOAT_EQ(v[t * stride + n].x, v[t * stride].x + period) << level << " " << t;
      EXPECT_EQ(v[t * stride + n].y, v[t * stride].y);
      EXPECT_EQ(v[t * stride + n].z, v[t * stride].z);
      EXPECT_FLOAT_EQ(v[n * stride + t].y, v[t].y + period);
    }
  }
  EXPECT_EQ(gxxOceanSimulation::LevelStride(1), 36);
  EXPECT_EQ(gxxOceanSimulation::LevelStride(4), 8);
  // Level 1 samples every other point of the field: vertex (1, 3) is point (2, 6) displaced.
  const mlVector4D* level1 = ocean.GetLevelArray(1, 1);
  const mlVector4D& field = ocean.RealPlane()[6 * gxxOceanSimulation::kRowStride + 2];
  const mlVector4D& vertex = level1[3 * gxxOceanSimulation::LevelStride(1) + 1];
  EXPECT_FLOAT_EQ(vertex.x, 2 * g_waterSizeXY + g_waterChoppyness * field.x);
  EXPECT_FLOAT_EQ(vertex.y, 6 * g_waterSizeXY + g_waterChoppyness * field.y);
  EXPECT_FLOAT_EQ(vertex.z, g_waterSizeZ * field.z);
  EXPECT_FALSE(g_waterUpdateBoundingBox);
  EXPECT_LE(g_waterBoundingBox.GetLower().x, level1[0].x);
  // Every texel is one of the lighting table's entries; the first array stays untouched.
  const std::vector<unsigned int> table(&g_oceanLightingArray[0][0], &g_oceanLightingArray[0][0] + 32 * 32);
  for (std::uint32_t texel : pixels2) {
    ASSERT_NE(std::find(table.begin(), table.end(), texel), table.end());
  }
  EXPECT_EQ(pixels, std::vector<std::uint32_t>(64 * 64, 0u));
}

TEST_F(OceanSimulation, AFlatSurfaceCombinesAmbientSunHighlightAndHorizon) {
  // Ambient (0.1, 0.3, 0.4), the sun at distance^2 0.29 (fast 2^-1.74 = 0.315) and the horizon at 0.16
  // (2^-1.6 = 0.35: alpha 0.79); brightness 0.62, saturation 0.375 around the intensity, then 0.99.
  EXPECT_EQ(gxxOceanSimulation::GetLightingFromNormal(0.0f, 0.0f), 0x63343026u);
  // Steep slopes stay inside the byte ranges.
  const std::uint32_t steep = gxxOceanSimulation::GetLightingFromNormal(1.0f, -1.0f);
  EXPECT_LE(steep >> 24, 127u);
}

}  // namespace
