#include "graphics/device/GX_TextureChange.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "platform/gs/GS_Registers.h"

#include <cstdint>

namespace {

constexpr int kTfxShift = 35;
constexpr std::uint64_t kTfxMask = 3ull << kTfxShift;
constexpr std::uint64_t kTex1Mmag = 1ull << 5;
constexpr std::uint64_t kTex1MminShift = 6;
constexpr std::uint64_t kTex1FilterMask = kTex1Mmag | (7ull << kTex1MminShift);
constexpr std::uint64_t kTex1Bilinear = kTex1Mmag | (2ull << kTex1MminShift);

}  // namespace

gxTextureChange g_textureChange;

gxTextureChange::gxTextureChange() : m_alphaMode(0), m_textures{}, m_functions{}, m_bilinear{true, true} {}

int gxTextureChange::Checked(int stage) {
  if (stage != 0 && stage != 1) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gxTextureChange: texture stage %d is neither 0 nor 1\n", stage));
    qorFatalErrorMinimal();
  }
  return stage;
}

void gxTextureChange::ContextChange(int stage) {
  const unsigned long reg = platform::gs::TEX0_1 + static_cast<unsigned long>(Checked(stage));
  SetGSRegister(reg, g_ps2GSRegisterArray[reg]);
}

void gxTextureChange::SetTextureBlend(int function, int stage) {
  if (m_functions[Checked(stage)] == function) return;
  m_functions[stage] = function;
  const unsigned long reg = platform::gs::TEX0_1 + static_cast<unsigned long>(stage);
  const std::uint64_t tfx = (static_cast<std::uint64_t>(function) << kTfxShift) & kTfxMask;
  SetGSRegister(reg, (g_ps2GSRegisterArray[reg] & ~kTfxMask) | tfx);
}

void gxTextureChange::SetBilinear(bool on, int stage) {
  const unsigned long reg = platform::gs::TEX1_1 + static_cast<unsigned long>(Checked(stage));
  SetGSRegister(reg, (g_ps2GSRegisterArray[reg] & ~kTex1FilterMask) | (on ? kTex1Bilinear : 0));
  m_bilinear[stage] = on;
}
