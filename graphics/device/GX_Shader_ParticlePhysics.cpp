/*
 * Converts the shared physics values into four quadwords for the particle program. Besides copying
 * forces and times, LoadContext precomputes the reciprocal of the time step and the constants for
 * a fast exponential.
 */
#include "graphics/device/GX_Shader_ParticlePhysics.h"

#include "graphics/device/GX_PS2ContextTransfer.h"
#include "platform/vu/VU_ShaderContextFormat.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// 1.5 x 2^23: added to a float, leaves its integer part in the low mantissa bits.
constexpr float c_floatToIntegerBias = 12582912.0f;
// -2^23 / ln 2, computed at start-up.
const float c_particleExponentConstant = -8388608.0f / std::log(2.0f);
// The bits of 1.0 read as an integer.
const float c_particleOneBits = static_cast<float>(std::bit_cast<std::int32_t>(1.0f));

}  // namespace

// The time step starts at 1 because LoadContext divides by it; it must never be 0 when a load
// happens. The floats not listed here start at 0.
gxShader_ParticlePhysics_ContextSource g_particlePhysicsContext = {{0.0f, 1.0f}};
gxShaderContextSource<gxShader_ParticlePhysics_ContextSource> g_particlePhysicsSource(&g_particlePhysicsContext);

gxShader_ParticlePhysics::gxShader_ParticlePhysics() {
  SetName("ParticlePhysics");
  SetContextSize(kContextSize);
  AddContextSource(&g_particlePhysicsSource);
}

gxShader_ParticlePhysics::~gxShader_ParticlePhysics() = default;

void gxShader_ParticlePhysics::LoadContext() {
  namespace ctx = platform::vu::context;
  const float* source = g_particlePhysicsSource.GetData()->values;
  const float t = source[1];
  auto* context = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot()));
  float* scale = context + 4 * ctx::kParticleColourScale;
  float* forces = context + 4 * ctx::kParticleForces;
  float* exponent = context + 4 * ctx::kParticleExponent;
  float* time = context + 4 * ctx::kParticleTime;
  for (int i = 0; i < 4; ++i) {
    scale[i] = 128.0f;
    forces[i] = source[4 + i];
  }
  exponent[0] = source[0];
  exponent[1] = c_floatToIntegerBias;
  // Adding y times -2^23 / ln 2 to the bits of 1.0 gives the bits of roughly exp(-y). For y = ln 2
  // that is 1065353216 - 8388608 = 1056964608, the bits of 0.5. Dividing by the time step here
  // folds it into the constant: a step of 0.5 doubles the factor.
  exponent[2] = c_particleExponentConstant / t;
  exponent[3] = c_particleOneBits;
  time[0] = t;
  time[1] = 1.0f / t;
  time[2] = source[8];
  time[3] = 0.0f;
}
