#include "graphics/effects/GX_ParticleEffectContext.h"

#include "graphics/device/GX_PS2DualFieldBlocks.h"
#include "graphics/device/GX_RenderDevicePS2.h"

#include <cstring>

namespace {

// Quadwords of the uploaded context where each field's GS set-up goes.
constexpr int kFirstFieldSetupQuadword = 4;
constexpr int kSecondFieldSetupQuadword = 7;

}  // namespace

gxxParticleEffectContext::gxxParticleEffectContext()
    : activeParticleCount(100),
      minVisibleParticleCount(0),
      texturePaletteIndex(0),
      lodNear(1.0f),
      lodFar(100.0f),
      lifetime(1.0f),
      birthPeriod(1.0f),
      weatherManagerVelocity(0.0f),
      loopCount(0),
      autoRestart(false),
      forwards(true),
      pixelBlendMode(10),
      m_block{} {
  SetContextSizeInBytes(c_quadwords * 16);
}

void gxxParticleEffectContext::DoRegisterMemberVariables() {
  RegisterMemberVariable("Active Particle Count", activeParticleCount, 1000, 0, 32767);
  RegisterMemberVariable("Pixel Blend Mode", pixelBlendMode, 10, 0, 15);
  RegisterMemberVariable("Lifetime", lifetime, lifetime, 0.0f, 10.0f);
  RegisterMemberVariable("Texture Palette Index", texturePaletteIndex, texturePaletteIndex, 0, 255);
  RegisterMemberVariable("Min Visible Particle Count", minVisibleParticleCount, 10, 0, 10000);
  RegisterMemberVariable("Birth Period", birthPeriod, birthPeriod, 0.0f, 1.0f);
  RegisterMemberVariable("Loop Count", loopCount, loopCount, 0, 50);
  RegisterMemberVariable("WeatherManager Velocity", weatherManagerVelocity, weatherManagerVelocity, 0.0f, 0.0f);
}

void gxxParticleEffectContext::UploadContext(void* destination) {
  auto* q = static_cast<std::uint32_t*>(destination);
  std::memcpy(q, m_block, sizeof m_block);
  // The set-ups the scene's dual-field shaders send before each field's pass (SCANMSK 3 and 2 until the scene
  // display puts each field's scissor and offset there), so the program draws its batches into the same fields.
  gxPS2Internal_WriteFieldRegisterBlock(q + 4 * kFirstFieldSetupQuadword, 0);
  gxPS2Internal_WriteFieldRegisterBlock(q + 4 * kSecondFieldSetupQuadword, g_gxPS2_easyDualFieldEnabled ? 1 : 0);
}
