#include "platform/gs/GS_Triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace platform::gs::raster;

// The AVX2 build's texel floors of four values, as the eight-pixel rows find them.
[[gnu::target("avx2")]] void TexelFloorsWide(const double (&v)[4], int (&out)[4]) {
  TexelFloor4Wide(_mm256_loadu_pd(v), out);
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

}  // namespace
