#include "platform/vu/VU_FourierTransformProgram.h"

#include "platform/vu/VU_Microprogram.h"

namespace platform::vu {
namespace {

// One radix-4 decimation-in-frequency stage over blocks of `size` points. The butterfly's outputs go to
// positions 0, 2, 1, 3 of its quarter stride, so that after the three stages point k of the transform sits
// at the 6-bit reversal of k.
void Radix4Stage(MicroprogramContext& c, int size, std::uint32_t firstRecord) {
  const int quarter = size / 4;
  for (int block = 0; block < kFftPoints; block += size) {
    for (int j = 0; j < quarter; ++j) {
      const float* w = c.Vector(kFftTwiddleBase + 2 * (firstRecord + j));
      const float* w3 = w + 4;
      const float twiddle[3][2] = {{w[0], w[1]}, {w[2], w[3]}, {w3[0], w3[1]}};
      float* re[4];
      float* im[4];
      for (int q = 0; q < 4; ++q) {
        re[q] = c.Vector(kFftRealBase + block + j + q * quarter);
        im[q] = c.Vector(kFftImaginaryBase + block + j + q * quarter);
      }
      for (int lane = 0; lane < 4; ++lane) {
        const float ar = re[0][lane], ai = im[0][lane];
        const float br = re[1][lane], bi = im[1][lane];
        const float cr = re[2][lane], ci = im[2][lane];
        const float dr = re[3][lane], di = im[3][lane];
        // y0 = a + b + c + d; y1 = a - ib - c + id; y2 = a - b + c - d; y3 = a + ib - c - id.
        const float y[4][2] = {{ar + br + cr + dr, ai + bi + ci + di},
                               {ar + bi - cr - di, ai - br - ci + dr},
                               {ar - br + cr - dr, ai - bi + ci - di},
                               {ar - bi - cr + di, ai + br - ci - dr}};
        re[0][lane] = y[0][0];
        im[0][lane] = y[0][1];
        // y2 by W^2j to the second quarter, y1 by W^j to the third, y3 by W^3j to the fourth.
        const int order[3] = {2, 1, 3};
        for (int q = 0; q < 3; ++q) {
          const int k = order[q];
          const float tr = twiddle[k - 1][0], ti = twiddle[k - 1][1];
          re[q + 1][lane] = y[k][0] * tr - y[k][1] * ti;
          im[q + 1][lane] = y[k][0] * ti + y[k][1] * tr;
        }
      }
    }
  }
}

void FourierTransform(MicroprogramContext& c) {
  Radix4Stage(c, 64, 0);
  Radix4Stage(c, 16, 16);
  Radix4Stage(c, 4, 20);
}

}  // namespace

void RegisterFourierTransformProgram() {
  static const bool registered = (RegisterMicroprogram(kFourierTransformProgramName, FourierTransform), true);
  (void)registered;
}

}  // namespace platform::vu
