/*
 * Reads and patches the register entries and the material colour of a state block that is already
 * built. Callers pass the block as an untyped pointer, which must really be a gxPS2StateBlock,
 * since nothing here checks it.
 */
#include "graphics/device/GX_RenderStateBlockUtility.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_PS2StateBlock.h"

namespace {

// ZTE (bit 16) and ZTST (bits 17-18) of TEST.
constexpr std::uint64_t kBlockDepthTestBits = 7ull << 16;
// ATE, ATST and AREF of TEST: the alpha test, whatever the depth test beside it.
constexpr std::uint32_t kBlockAlphaTestBits = 0xFFF;

}  // namespace

std::uint64_t gxRenderStateBlockUtility::GetRegisterValue(const void* block, int index) {
  if (index < 0 || index >= gxPS2StateBlock_EntryCount) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gxRenderStateBlockUtility::GetRegisterValue: entry %d is outside 0..%d\n",
                                       index, gxPS2StateBlock_EntryCount - 1));
    qorFatalErrorMinimal();
  }
  return static_cast<const gxPS2StateBlock*>(block)->entries[index].data;
}

void gxRenderStateBlockUtility::SetDepthTestEnable(void* block, bool enable) {
  // A reference into the block, so the assignment below edits the entry in place.
  std::uint64_t& test = gxPS2Internal_AsStateBlock(block)->entries[gxPS2StateBlock_TEST_1].data;
  // The table word is masked as well as the old value, so only bits 16 to 18 change and the alpha
  // test in the low bits survives.
  test = (test & ~kBlockDepthTestBits) |
         (gxPS2Internal_RenderStateRegisterTable::depthTestArray[enable ? 1 : 0] & kBlockDepthTestBits);
}

gxPixelBlendMode gxRenderStateBlockUtility::GetPixelBlend(const void* block) {
  const auto alpha = static_cast<std::uint32_t>(GetRegisterValue(block, gxPS2StateBlock_ALPHA_1));
  const auto test = static_cast<std::uint32_t>(GetRegisterValue(block, gxPS2StateBlock_TEST_1));
  // Has to come before the plain 0xA8 test, because both modes share that ALPHA value and only the
  // alpha test tells them apart. 0x40B is ATE on, ATST 5 and AREF 0x40; the mask keeps the depth
  // bits from spoiling the match.
  if (alpha == 0xA8 && (test & kBlockAlphaTestBits) == 0x40B) return gxPixelBlend_AlphaThreshold;
  if (alpha == 0xA8) return gxPixelBlend_Opaque;
  if (alpha == 0x48) return gxPixelBlend_AddAlpha;
  if (alpha == 0x44) return gxPixelBlend_Alpha;
  return gxPixelBlend_Opaque;
}

void gxRenderStateBlockUtility::SetOpacity(void* block, float opacity) {
  // Red, green and blue keep what the block held, while colourSet now marks the whole colour as
  // set.
  gxPS2Internal_AsStateBlock(block)->colour.a = opacity;
  gxPS2Internal_AsStateBlock(block)->colourSet = true;
}

void gxRenderStateBlockUtility::SetDiffuseAndOpacity(void* block, const gxColor& colour) {
  gxPS2Internal_AsStateBlock(block)->colour = colour;
  gxPS2Internal_AsStateBlock(block)->colourSet = true;
}
