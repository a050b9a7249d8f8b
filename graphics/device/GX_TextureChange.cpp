/*
 * Binds textures to the two GS contexts by writing registers, building on the values in
 * g_ps2GSRegisterArray. UseTexture records the texture and the addresses in its TEX0, then writes
 * TEX0, the mip addresses and, when the alpha expansion flips, TEXA. Binds compares that record
 * with the texture's present addresses and with the register, so a caller can tell whether the
 * binding still holds. Blend and filter calls replace just their own bits and may come before or
 * after a bind.
 */
#include "graphics/device/GX_TextureChange.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_TextureNative_Playstation2_ImageData.h"
#include "graphics/device/GX_TexturePS2.h"
#include "platform/gs/GS_Registers.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kTfxShift = 35;
constexpr std::uint64_t kTfxMask = 3ull << kTfxShift;
constexpr std::uint64_t kTex1Mmag = 1ull << 5;
constexpr std::uint64_t kTex1MminShift = 6;
// Bits 5 to 8, mask 0x1E0; bilinear sets 0x20 | 0x80 = 0xA0 within them.
constexpr std::uint64_t kTex1FilterMask = kTex1Mmag | (7ull << kTex1MminShift);
constexpr std::uint64_t kTex1Bilinear = kTex1Mmag | (2ull << kTex1MminShift);
// GS formats whose alpha comes from TEXA: 16-bit (PSMCT16, PSMCT16S) and 24-bit (PSMCT24).
constexpr int kPsmct24 = 1;
constexpr int kPsmct16 = 2;
constexpr int kPsmct16s = 10;
// GS alpha 0x80 means fully opaque. 24-bit texels have no alpha and get it outright; in 16-bit
// texels the alpha bit picks 0 or 0x80.
constexpr std::uint64_t kTexaOpaque24 = 0x80ull | (0x80ull << 32);  // TA0 and TA1 0x80
constexpr std::uint64_t kTexa16 = 0x80ull << 32;                    // TA0 0, TA1 0x80
// TBP0 (bits 0-13) and CBP (bits 37-50) of TEX0: where the texture and its palette lie.
constexpr std::uint64_t kTex0Addresses = 0x3FFFull | (0x3FFFull << 37);

// ~0ull means no known address. The mask keeps 28 bits, so a masked register value can never equal
// it, and Binds then fails for a non-null texture.
std::uint64_t AddressesOf(const gxTexturePS2& texture) {
  return texture.GetGSFormat() >= 0 ? texture.GetTEX0RegisterValue(0) & kTex0Addresses : ~0ull;
}

}  // namespace

gxTextureChange g_textureChange;

gxTextureChange::gxTextureChange()
    : m_alphaMode(0), m_textures{}, m_functions{}, m_bilinear{true, true}, m_addresses{~0ull, ~0ull} {}

bool gxTextureChange::Binds(const gxTexturePS2* texture, int stage) const {
  if (m_textures[Checked(stage)] != texture) return false;
  if (texture == nullptr) return true;
  // A texture's upload writes TEX0 of the first context to load its palette, and other writers set it directly:
  // the register itself must still name the texture's places.
  const std::uint64_t registerAddresses =
      g_ps2GSRegisterArray[platform::gs::TEX0_1 + static_cast<unsigned long>(stage)] & kTex0Addresses;
  return AddressesOf(*texture) == m_addresses[stage] && registerAddresses == m_addresses[stage];
}

// This can only invalidate the record: a later write of the right addresses does not restore it,
// and UseTexture must run again.
void gxTextureChange::WrittenElsewhere(int stage, unsigned long long tex0) {
  if ((tex0 & kTex0Addresses) != m_addresses[Checked(stage)]) m_addresses[stage] = ~0ull;
}

// Returns the stage so that the check can sit inside an index expression. Callers run it on first
// use and index with the plain stage afterwards.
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
  const unsigned long reg = platform::gs::TEX0_1 + static_cast<unsigned long>(Checked(stage));
  const std::uint64_t tfx = (static_cast<std::uint64_t>(function) << kTfxShift) & kTfxMask;
  // A state block may have written TEX0 with another function since: the register, not only the last
  // function set, must already hold it.
  if (m_functions[stage] == function && (g_ps2GSRegisterArray[reg] & kTfxMask) == tfx) return;
  m_functions[stage] = function;
  SetGSRegister(reg, (g_ps2GSRegisterArray[reg] & ~kTfxMask) | tfx);
}

void gxTextureChange::SetBilinear(bool on, int stage) {
  const unsigned long reg = platform::gs::TEX1_1 + static_cast<unsigned long>(Checked(stage));
  SetGSRegister(reg, (g_ps2GSRegisterArray[reg] & ~kTex1FilterMask) | (on ? kTex1Bilinear : 0));
  m_bilinear[stage] = on;
}

void gxTextureChange::UseTexture(const gxTexturePS2* texture, int stage) {
  m_textures[Checked(stage)] = texture;
  // Cleared before the null return, so that unbinding leaves no old addresses behind. TEX0 itself
  // is not rewritten for null.
  m_addresses[stage] = ~0ull;
  if (texture == nullptr) return;
  m_addresses[stage] = AddressesOf(*texture);
  // TEXA serves both contexts, hence one mode for both stages. Formats other than these three
  // leave the mode as it is.
  const int format = texture->GetGSFormat();
  bool texaChanged = false;
  if ((format == kPsmct16 || format == kPsmct16s) && m_alphaMode == 1) {
    m_alphaMode = 0;
    texaChanged = true;
  } else if (format == kPsmct24 && m_alphaMode == 0) {
    m_alphaMode = 1;
    texaChanged = true;
  }
  const unsigned long s = static_cast<unsigned long>(stage);
  SetGSRegister(platform::gs::TEX0_1 + s, texture->GetTEX0RegisterValue(m_functions[stage]));
  std::uint64_t miptbp1 = 0;
  // Palette images come before the mip levels in the image list. With 1 palette and 4 images there
  // are 3 levels: level 0 is in TEX0, and levels 1 and 2 go into MIPTBP1, which has room for
  // three.
  const int mips = texture->ImageDataCount() - texture->GetPaletteCount();
  for (int level = 1; level <= std::min(3, mips - 1); ++level) {
    const gxTextureNative_Playstation2_ImageData* image = texture->ImageData(texture->GetPaletteCount() + level);
    // The width counts units of 64 pixels and is at least 1: a 32-pixel buffer would otherwise
    // divide to 0.
    const std::uint64_t width = static_cast<std::uint64_t>(std::max(1, image ? image->bufferWidth / 64 : 1));
    const std::uint64_t entry = (static_cast<std::uint64_t>(texture->MipMapGSMemAddr(level)) & 0x3FFF) | (width & 0x3F)
                                                                                                             << 14;
    // Each level takes 20 bits, 14 of address and 6 of width, so level 2 starts at bit 20.
    miptbp1 |= entry << (20 * (level - 1));
  }
  SetGSRegister(platform::gs::MIPTBP1_1 + s, miptbp1);
  if (texaChanged) SetGSRegister(platform::gs::TEXA, m_alphaMode == 1 ? kTexaOpaque24 : kTexa16);
}
