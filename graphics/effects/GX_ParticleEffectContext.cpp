#include "graphics/effects/GX_ParticleEffectContext.h"

#include "graphics/device/GX_RenderDevicePS2.h"

#include <cstring>

namespace {

// GS setup per field: a GIF tag (NLOOP 2, NREG 1, A+D) and two writes of SCANMSK.
constexpr std::uint32_t c_fieldSetupTag[4] = {2, 0x10000000, 0xE, 0};
constexpr std::uint32_t kScanMaskRegister = 0x22;
constexpr std::uint32_t kFirstFieldScanMask = 3;
constexpr std::uint32_t kSecondFieldScanMask = 2;

void WriteFieldSetup(std::uint32_t* q, std::uint32_t mask) {
  std::memcpy(q, c_fieldSetupTag, sizeof c_fieldSetupTag);
  for (int i = 1; i <= 2; ++i) {
    q[4 * i + 0] = mask;
    q[4 * i + 1] = 0;
    q[4 * i + 2] = kScanMaskRegister;
    q[4 * i + 3] = 0;
  }
}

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
  WriteFieldSetup(q + 16, kFirstFieldScanMask);
  WriteFieldSetup(q + 28, g_gxPS2_easyDualFieldEnabled ? kSecondFieldScanMask : kFirstFieldScanMask);
}
