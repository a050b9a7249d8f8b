/*
 * Checks the 64-point Fourier transform program against a direct sum in double precision. The
 * fixture registers the program, writes its image to VU0 micro memory and fills the twiddle table,
 * all of which must be in place before the program is called. The test then writes real and
 * imaginary parts to their own data areas, runs the program and reads the results back from the
 * same addresses. Outputs come in bit-reversed order, so each expected point is looked up through
 * Reverse6.
 */
#include "platform/vu/VU_FourierTransformProgram.h"

#include "platform/vu/VU_ProgramImage.h"
#include "platform/vu/VU_Unit.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace {

namespace vu = platform::vu;

// Mirrors the low six bits, so 1 becomes 32 and 6 (000110) becomes 24 (011000).
unsigned Reverse6(unsigned i) {
  unsigned r = 0;
  for (int bit = 0; bit < 6; ++bit) r |= ((i >> bit) & 1u) << (5 - bit);
  return r;
}

class FourierTransformProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    vu::RegisterFourierTransformProgram();
    std::vector<std::uint32_t> image(vu::kFourierTransformCodeQuadwords * 4);
    vu::MakeProgramImage(image.data(), vu::kFourierTransformProgramName, vu::kFourierTransformCodeQuadwords);
    vu::WriteMemory(vu::kVu0MicroAddress, image.data(), image.size() * 4);
    // Exact twiddles, so that only the program's arithmetic is measured.
    std::vector<float> table(vu::kFftTwiddleRecords * 8, 0.0f);
    // Runs on across the three sizes: 16 + 4 + 1 = 21 records of 8 floats.
    int record = 0;
    for (int size : {64, 16, 4}) {
      for (int j = 0; j < size / 4; ++j, ++record) {
        for (int m = 1; m <= 3; ++m) {
          const double angle = 2.0 * M_PI * j * m / size;
          // Each record holds cos and -sin for m = 1 to 3, and its last two floats stay 0. Size
          // 64, j = 8, m = 1 gives 0.7071 and -0.7071.
          table[record * 8 + (m - 1) * 2] = static_cast<float>(std::cos(angle));
          table[record * 8 + (m - 1) * 2 + 1] = static_cast<float>(-std::sin(angle));
        }
      }
    }
    vu::WriteMemory(vu::kVu0DataAddress + vu::kFftTwiddleBase * 16, table.data(), table.size() * 4);
  }
};

// Four lanes of random points go in; point k of each lane's forward transform comes out at the 6-bit
// reversal of k.
TEST_F(FourierTransformProgram, FourLanesGiveTheForwardTransformInBitReversedOrder) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  // One row is one quadword, with a lane in each component, so the arrays copy straight to and
  // from VU memory.
  float real[64][4], imaginary[64][4];
  for (int n = 0; n < 64; ++n) {
    for (int lane = 0; lane < 4; ++lane) {
      real[n][lane] = value(random);
      imaginary[n][lane] = value(random);
    }
  }
  vu::WriteMemory(vu::kVu0DataAddress + vu::kFftRealBase * 16, real, sizeof real);
  vu::WriteMemory(vu::kVu0DataAddress + vu::kFftImaginaryBase * 16, imaginary, sizeof imaginary);
  // Starts at micro address 0, where SetUp put the image.
  vu::VCALLMS(0);
  float outReal[64][4], outImaginary[64][4];
  vu::ReadMemory(vu::kVu0DataAddress + vu::kFftRealBase * 16, outReal, sizeof outReal);
  vu::ReadMemory(vu::kVu0DataAddress + vu::kFftImaginaryBase * 16, outImaginary, sizeof outImaginary);

  for (int lane = 0; lane < 4; ++lane) {
    for (int k = 0; k < 64; ++k) {
      std::complex<double> expected = 0.0;
      for (int n = 0; n < 64; ++n) {
        expected +=
            std::complex<double>(real[n][lane], imaginary[n][lane]) * std::polar(1.0, -2.0 * M_PI * n * k / 64.0);
      }
      const unsigned at = Reverse6(static_cast<unsigned>(k));
      ASSERT_NEAR(outReal[at][lane], expected.real(), 1e-4) << "lane " << lane << " k " << k;
      ASSERT_NEAR(outImaginary[at][lane], expected.imag(), 1e-4) << "lane " << lane << " k " << k;
    }
  }
}

}  // namespace
