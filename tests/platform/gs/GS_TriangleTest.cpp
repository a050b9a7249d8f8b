#include "platform/gs/GS_Triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

using namespace platform::gs::raster;

// The AVX2 build's texel floors of four values, as the eight-pixel rows find them.
[[gnu::target("avx2")]] void TexelFloorsWide(const double (&v)[4], int (&out)[4]) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), TexelFloors4Wide(_mm256_loadu_pd(v)));
}

// The texel coordinates the wide rows find are TexelFloor's, one value at a time, wherever rounding down could part
// from truncating: at and beside whole numbers of either sign, at the clamp, past the int range and at NaN.
TEST(GSTriangle, WideTexelFloorsAreTheOneAtATimeFloors) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2 on this CPU";
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double values[] = {0.0,
                           -0.0,
                           tiny,
                           -tiny,
                           0.5,
                           -0.5,
                           0.9999999999999999,
                           -0.9999999999999999,
                           1.0,
                           -1.0,
                           std::nextafter(-1.0, 0.0),
                           std::nextafter(-1.0, -2.0),
                           2047.5,
                           -2047.5,
                           -16.0,
                           std::nextafter(-16.0, 0.0),
                           std::nextafter(-16.0, -32.0),
                           1e9,
                           -1e9,
                           std::nextafter(1e9, 2e9),
                           std::nextafter(-1e9, -2e9),
                           999999999.5,
                           -999999999.5,
                           2147483648.0,
                           -2147483649.0,
                           1e300,
                           -1e300,
                           inf,
                           -inf,
                           nan,
                           -nan,
                           123456.75};
  constexpr int kCount = sizeof values / sizeof values[0];
  // Each value in each lane, beside the others.
  for (int lane = 0; lane < 4; ++lane) {
    for (int k = 0; k < kCount; ++k) {
      double four[4] = {values[(k + 1) % kCount], values[(k + 2) % kCount], values[(k + 3) % kCount],
                        values[(k + 5) % kCount]};
      four[lane] = values[k];
      int wide[4];
      TexelFloorsWide(four, wide);
      for (int m = 0; m < 4; ++m) EXPECT_EQ(wide[m], TexelFloor(four[m])) << "value " << four[m] << " in lane " << m;
    }
  }
}

// Plane::At of the four columns the held terms read, from the terms filled.
[[gnu::target("avx2")]] void TermsAt4(const ColumnTerms& terms, ColumnTerms::Which which, int i, int j,
                                      double (&out)[4]) {
  _mm256_storeu_pd(out, terms.Hold().At4(which, i, j));
}

// The wide rows' values of a pixel from column terms are Plane::At's to the bit, for random planes (slopes of all
// sizes, values that round at every step, NaN and infinities), each plane in each of the slots, over columns of
// either sign and a start that is not the first column filled.
TEST(GSTriangle, ColumnTermsGiveEveryPixelPlaneAtsDouble) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2 on this CPU";
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  auto value = [&]() {
    switch (random() % 8) {
      case 0: return unit(random) / 3.0;
      case 1: return unit(random) * 1e-7;
      case 2: return std::ldexp(unit(random), static_cast<int>(random() % 80));
      case 3: return static_cast<double>(static_cast<int>(random() % 512) - 256) / 16.0;
      case 4: return random() % 16 == 0 ? nan : random() % 2 ? inf : -inf;
      default: return unit(random) * 4294967295.0;
    }
  };
  ColumnTerms terms;
  for (int round = 0; round < 200; ++round) {
    Plane planes[ColumnTerms::kPlanes];
    const Plane* pointers[ColumnTerms::kPlanes];
    for (int k = 0; k < ColumnTerms::kPlanes; ++k) {
      planes[k] = {value(), value(), value()};
      pointers[k] = &planes[k];
    }
    const int first = (static_cast<int>(random() % 2048) - 64) & ~7;
    const int last = first + static_cast<int>(random() % 200);
    const unsigned wanted = static_cast<unsigned>(random()) | 1u;
    terms.Fill(pointers, wanted, first, last);
    for (int k = 0; k < ColumnTerms::kPlanes; ++k) {
      if ((wanted >> k & 1) == 0) continue;
      for (int i = first; i + 3 <= (last | 3); i += 4) {
        const int j = static_cast<int>(random() % 4096) - 64;
        double wide[4];
        TermsAt4(terms, static_cast<ColumnTerms::Which>(k), i, j, wide);
        for (int m = 0; m < 4; ++m) {
          const double expected = planes[k].At(i + m, j);
          // Bit for bit: a NaN is the same NaN, a zero keeps its sign.
          EXPECT_EQ(std::memcmp(&wide[m], &expected, sizeof expected), 0)
              << "plane " << k << " column " << i + m << " row " << j << ": " << wide[m] << " against " << expected;
        }
      }
    }
  }
}

}  // namespace
