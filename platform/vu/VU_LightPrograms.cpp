#include "platform/vu/VU_LightPrograms.h"

#include "platform/vu/VU_Microprogram.h"
#include "platform/vu/VU_VertexPacketFormat.h"

#include <algorithm>
#include <cstdint>

namespace platform::vu {
namespace {

namespace vp = packet;

constexpr int kQuadricCoefficients = 10;

// Quadric lighting: the normal at the colour slot becomes f(n) per channel, with the context's ten
// quadwords q0..q9 (each 128 x (red, green, blue, alpha)) as the coefficients of
// f(n) = q0 + q1 x + q2 y + q3 z + q4 x^2 + q5 y^2 + q6 z^2 + q7 xy + q8 xz + q9 yz.
void LightQuadric(MicroprogramContext& c) {
  if (c.entry != vp::kStageEntry) return;
  const std::uint32_t h = c.itop;
  const std::uint32_t n = std::min<std::uint32_t>(c.Quadword(h)[0] & 0x7FFF, vp::kMaximumBatch);
  const float row = vp::RowFloat(4);
  float q[kQuadricCoefficients][4];
  for (int k = 0; k < kQuadricCoefficients; ++k) {
    const float* coefficient = c.Vector(c.context + static_cast<std::uint32_t>(k));
    std::copy(coefficient, coefficient + 4, q[k]);
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t slot = h + 2 + vp::kSlotQuadwords * i;
    const float* normal = c.Vector(slot);
    const float x = vp::DecodeFraction(normal[0], row);
    const float y = vp::DecodeFraction(normal[1], row);
    const float z = vp::DecodeFraction(normal[2], row);
    const float terms[kQuadricCoefficients] = {1.0f, x, y, z, x * x, y * y, z * z, x * y, x * z, y * z};
    std::uint32_t* rgba = c.Quadword(slot);
    for (int channel = 0; channel < 4; ++channel) {
      float sum = 0.0f;
      for (int k = 0; k < kQuadricCoefficients; ++k) sum += q[k][channel] * terms[k];
      rgba[channel] = static_cast<std::uint32_t>(std::clamp(static_cast<int>(sum), 0, 255));
    }
  }
}

}  // namespace

void RegisterLightPrograms() {
  RegisterMicroprogram("gxShaderAssembly_LightQuadric", LightQuadric);
}

}  // namespace platform::vu
