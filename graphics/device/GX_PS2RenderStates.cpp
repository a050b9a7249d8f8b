/*
 * Keeps the render states, options and values in global arrays and turns them into GS register
 * values. gxPS2Internal_ResetRenderStateStorage has to run first, because
 * gxPS2Internal_RenderStateSlot reads the multistage flags it sets. The blend functions look up
 * one table row per mode. The alpha test reads its reference from the state array at call time, so
 * a reference state must be stored before the test value is computed. State, option and value
 * indices out of range are fatal, whereas an unknown blend mode falls back to Opaque.
 */
#include "graphics/device/GX_PS2RenderStates.h"

#include "foundation/support/QOR_FatalError.h"

#include <algorithm>
#include <iterator>

namespace {

// Alpha-test methods in the low nibble of TEST's alpha part: ATE with GEQUAL, GREATER, LESS, ALWAYS.
constexpr std::uint64_t kAlphaTestGequal = 0xB;
constexpr std::uint64_t kAlphaTestGreater = 0xD;
constexpr std::uint64_t kAlphaTestLess = 0x7;
constexpr std::uint64_t kAlphaTestAlways = gxPS2_alphaTestAlwaysPass;

// Where a mode's alpha reference comes from.
enum class RenderStateReference { kZero, kOcean, kState17, kState18, kState19Plus128, kState20, kState22, k0x40 };

// One mode's blend setup. The reference is stored as a source, not a number, because the states
// behind it can change between two uses of the same mode.
struct PixelBlendRow {
  std::uint64_t alpha;  // with kMultiplyAlpha: FIX from g_gxPixelBlend_multiplyFixed
  std::uint64_t method;
  RenderStateReference reference;
  bool invertedReference;  // AREF = 128 - the reference
};

// Destination colour times FIX, with FIX still 0. The value doubles as the marker by which
// gxPS2Internal_PixelBlendAlphaRegister knows that it has to fill FIX in.
constexpr std::uint64_t kMultiplyAlpha = 0xA9;

// In gxPixelBlendMode order.
const PixelBlendRow kPixelBlendTable[gxPixelBlend_Count] = {
    {0x80000000A8, kAlphaTestGequal, RenderStateReference::kZero, false},     // Opaque
    {0x8000000048, kAlphaTestGequal, RenderStateReference::kOcean, false},    // AlphaPremultiplied
    {0x44, kAlphaTestGequal, RenderStateReference::kState17, false},          // Alpha
    {kMultiplyAlpha, kAlphaTestGequal, RenderStateReference::kZero, false},   // Multiply
    {0x8000000068, kAlphaTestGequal, RenderStateReference::kState18, false},  // Add
    {0x80000000A8, kAlphaTestGequal, RenderStateReference::kZero, false},     // AddSmooth
    {0x80000000A8, kAlphaTestGequal, RenderStateReference::k0x40, false},     // AlphaThreshold
    {kMultiplyAlpha, kAlphaTestGequal, RenderStateReference::kZero, false},   // Multiply2X
    {0x89, kAlphaTestGequal, RenderStateReference::kState19Plus128, false},   // MultiplyAlpha2X
    {0x44, kAlphaTestGequal, RenderStateReference::kState20, false},          // AddSmoothAlpha2X
    {0x8000000048, kAlphaTestGequal, RenderStateReference::kState22, false},  // AddAlpha
    {0x09, kAlphaTestAlways, RenderStateReference::kZero, false},             // AlphaMultiplyDestination
    {0x8000000062, kAlphaTestGequal, RenderStateReference::kState22, false},  // Subtract
    {0x01, kAlphaTestLess, RenderStateReference::kState17, true},             // AlphaInverse
    {0x8000000042, kAlphaTestGequal, RenderStateReference::kState22, false},  // SubtractAlpha
    {0x80000000A8, kAlphaTestGequal, RenderStateReference::kZero, false},     // DestinationAlpha
};

// States whose slot follows the texture stage, and the persistent ones.
constexpr int kMultistageStates[] = {8, 4, 7, 6, 15, 17, 18, 19, 20, 21};
// The defaults fill states 25 to 30, the last of the 31. One more entry would write past the end
// of the arrays.
constexpr int kFirstPersistentState = 25;
constexpr int kPersistentDefaults[] = {3, 3, 1, 0, 1, 0};

const PixelBlendRow& RowOf(int mode) {
  // Values outside 0..14 take the Opaque row.
  return kPixelBlendTable[(mode >= 0 && mode <= gxPixelBlend_SubtractAlpha) ? mode : gxPixelBlend_Opaque];
}

// Reads slot 2s + stage directly, with neither a range check nor the multistage flag. For a state
// that is not multistage the caller must pass stage 0, as the kState22 case does.
int StateValue(int state, int stage) {
  return g_currentRenderStateArray[2 * state + stage];
}

// Must not return: the callers go on to use the index as soon as their check is over.
[[noreturn]] void IndexOutside(const char* what, int index, int count) {
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("Render state storage: %s %d is outside 0..%d\n", what, index, count - 1));
  qorFatalErrorMinimal();
}

}  // namespace

int g_currentRenderStateArray[gxPS2_renderStateSlotCount];
int g_previousRenderStateArray[gxPS2_renderStateSlotCount];
bool g_isMultistageRenderStateArray[gxRenderState_Count];
bool g_currentRenderStatePersistentArray[gxRenderState_Count];
bool g_currentRenderOptionArray[gxRenderOption_Count];
float g_currentRenderValueArray[gxRenderValue_Count];
int g_currentTextureStage = 0;
int g_stateBlockMode = 0;
int g_ditherDefault = 0;

// ZTE is bit 16 and ZTST bits 17 and 18, so 0x30000 holds ZTST 1 and 0x50000 holds ZTST 2. ZTE
// stays set even for "off", since the GS does not allow it to be 0.
std::uint64_t gxPS2Internal_RenderStateRegisterTable::depthTestArray[2] = {0x30000, 0x50000};
std::uint64_t gxPS2Internal_RenderStateRegisterTable::ditherRegisterArray[15] = {};
bool gxPS2Internal_RenderStateRegisterTable::depthBufferEnabled = false;
bool g_gxPS2Hack_useHorizontalDitherByDefault = false;

// Fills all 15 entries, which are 0 until the first call. The argument affects entry 0 alone;
// entries 1 to 7 copy kMatrices, so entries 2 and 7 are 0 and mean no dithering.
void gxPS2Internal_RenderStateRegisterTable::SetDitherByDefault(bool dither) {
  constexpr std::uint64_t kStandard = 0x2435607135247160;
  constexpr std::uint64_t kHorizontal = 0x2424242460606060;
  constexpr std::uint64_t kMatrices[7] = {0x1212303012123030, 0,           kStandard, 0x6071716060717160,
                                          0x2435352424353524, kHorizontal, 0};
  // The horizontal switch is read here and nowhere later, so changing it takes effect only at the
  // next call.
  ditherRegisterArray[0] = !dither ? 0 : g_gxPS2Hack_useHorizontalDitherByDefault ? kHorizontal : kStandard;
  for (int i = 0; i < 7; ++i) ditherRegisterArray[1 + i] = kMatrices[i];
  // Entries 8 to 14: every element 1, 2, ... 7.
  for (int i = 1; i <= 7; ++i) ditherRegisterArray[7 + i] = 0x1111111111111111ull * static_cast<std::uint64_t>(i);
}

std::uint64_t g_ps2TestDepthPart[2] = {0x50000, 0x50000};
std::uint64_t g_ps2TestAlphaPart[2] = {kAlphaTestAlways, kAlphaTestAlways};

float g_gxPixelBlend_multiplyFixed = 0.0f;
int g_oceanPixelBlendAlphaThreshold = 128;
bool g_enableTextureClamp = true;
std::uint32_t g_ps2ScreenBackgroundColor = 0xFF000000;
bool g_ps2AlphaFadeEnabled = false;
bool g_ps2Internal_screenSpaceTransformEnabled = false;
float g_ps2Internal_screenSpaceScaleX = 0.0f;
float g_ps2Internal_screenSpaceScaleY = 0.0f;
float g_ps2Internal_screenSpaceOffsetX = 0.0f;
float g_ps2Internal_screenSpaceOffsetY = 0.0f;
bool g_ps2Use32BitVertexColour = false;

// Resets the arrays, the screen-space copies, the stage and the state block mode. The dither
// default, the two TEST parts, the ocean threshold and the multiply factor keep their values.
void gxPS2Internal_ResetRenderStateStorage() {
  std::fill(std::begin(g_currentRenderOptionArray), std::end(g_currentRenderOptionArray), false);
  std::fill(std::begin(g_currentRenderValueArray), std::end(g_currentRenderValueArray), 0.0f);
  std::fill(std::begin(g_currentRenderStatePersistentArray), std::end(g_currentRenderStatePersistentArray), false);
  std::fill(std::begin(g_currentRenderStateArray), std::end(g_currentRenderStateArray), 0);
  std::fill(std::begin(g_previousRenderStateArray), std::end(g_previousRenderStateArray), 0);
  std::fill(std::begin(g_isMultistageRenderStateArray), std::end(g_isMultistageRenderStateArray), false);
  for (int state : kMultistageStates) g_isMultistageRenderStateArray[state] = true;
  for (int i = 0; i < static_cast<int>(std::size(kPersistentDefaults)); ++i) {
    const int state = kFirstPersistentState + i;
    // Slot 2s is enough because states 25 to 30 are not in kMultistageStates, so the slot rule
    // never leads to their second slot.
    g_currentRenderStateArray[2 * state] = kPersistentDefaults[i];
    g_currentRenderStatePersistentArray[state] = true;
  }
  g_currentRenderValueArray[gxRenderValue_AntialiasSampleRatioX] = 1.0f;
  g_currentRenderValueArray[gxRenderValue_AntialiasSampleRatioY] = 1.0f;
  // The screen-space transform's copies start as its option and values do: off and 0.
  g_ps2Internal_screenSpaceTransformEnabled = false;
  g_ps2Internal_screenSpaceScaleX = g_ps2Internal_screenSpaceScaleY = 0.0f;
  g_ps2Internal_screenSpaceOffsetX = g_ps2Internal_screenSpaceOffsetY = 0.0f;
  g_currentTextureStage = 0;
  g_stateBlockMode = 0;
}

// With stage 1 current, multistage state 17 gives slot 35 and state 22 gives slot 44. The stage
// itself is not checked: it must be 0 or 1, or the slot would belong to another state.
int gxPS2Internal_RenderStateSlot(int state) {
  if (state < 0 || state >= gxRenderState_Count) IndexOutside("render state", state, gxRenderState_Count);
  return 2 * state + (g_isMultistageRenderStateArray[state] ? g_currentTextureStage : 0);
}

// Hands the index back unchanged, so that the check can stand inside an array subscript.
int gxPS2Internal_CheckedRenderOption(int option) {
  if (option < 0 || option >= gxRenderOption_Count) IndexOutside("render option", option, gxRenderOption_Count);
  return option;
}

int gxPS2Internal_CheckedRenderValue(int value) {
  if (value < 0 || value >= gxRenderValue_Count) IndexOutside("render value", value, gxRenderValue_Count);
  return value;
}

std::uint64_t gxPS2Internal_PixelBlendAlphaRegister(int mode) {
  const PixelBlendRow& row = RowOf(mode);
  if (row.alpha != kMultiplyAlpha) return row.alpha;
  // The GS counts 128 as one: a factor of 0.5 gives 127, about the destination's own brightness,
  // and 1.0 gives 255, almost double. The clamp keeps factors below 0 or above 1 within the eight
  // bits of FIX.
  const int fix = std::clamp(static_cast<int>(255.0f * g_gxPixelBlend_multiplyFixed), 0, 255);
  return (static_cast<std::uint64_t>(fix) << 32) | kMultiplyAlpha;
}

std::uint64_t gxPS2Internal_PixelBlendAlphaTest(int mode, int stage) {
  const PixelBlendRow& row = RowOf(mode);
  int reference = 0;
  switch (row.reference) {
    case RenderStateReference::kZero:
      reference = 0;
      break;
    case RenderStateReference::kOcean:
      reference = g_oceanPixelBlendAlphaThreshold;
      break;
    case RenderStateReference::kState17:
      reference = StateValue(17, stage);
      break;
    case RenderStateReference::kState18:
      reference = StateValue(18, stage);
      break;
    case RenderStateReference::kState19Plus128:
      // The state is an offset from 128, the GS's alpha of one: 0 gives 128 and -28 gives 100.
      reference = StateValue(19, stage) + 128;
      break;
    case RenderStateReference::kState20:
      reference = StateValue(20, stage);
      break;
    // Not multistage: always stage 0's slot.
    case RenderStateReference::kState22:
      reference = StateValue(22, 0);
      break;
    case RenderStateReference::k0x40:
      reference = 0x40;
      break;
  }
  // Mirrors the reference around an alpha of one: a state value of 32 becomes 96.
  if (row.invertedReference) reference = 128 - reference;
  // AREF takes bits 4 to 11 of TEST: reference 5 with GEQUAL gives 0x5B, and the ocean default of
  // 128 gives 0x80B. The mask keeps other bits of TEST untouched but wraps instead of saturating,
  // so 256 becomes 0.
  return ((static_cast<std::uint64_t>(reference) & 0xFF) << 4) | row.method;
}

// Reference 5 gives 0x5D, and reference 0 now rejects pixels of alpha 0, which GEQUAL lets
// through. No mode is passed in, so the table's offset of 128 and its inversion are not applied
// here.
std::uint64_t gxPS2Internal_PixelBlendAlphaTestGreater(int reference) {
  return ((static_cast<std::uint64_t>(reference) & 0xFF) << 4) | kAlphaTestGreater;
}

gxRenderState gxPixelBlendToRenderStateForMin(gxPixelBlendMode mode) {
  switch (mode) {
    case gxPixelBlend_Alpha:
      return gxRenderState_PixelBlend_StraightAlphaMin;
    case gxPixelBlend_Add:
      return gxRenderState_PixelBlend_AddMin;
    case gxPixelBlend_MultiplyAlpha2X:
      return gxRenderState_PixelBlend_MultiplyAlpha2XMin;
    case gxPixelBlend_AddSmoothAlpha2X:
      return gxRenderState_PixelBlend_AddSmoothAlpha2XMin;
    case gxPixelBlend_AlphaMultiplyDestination:
      return gxRenderState_PixelBlend_AlphaMultiplyDestinationMin;
    default:
      // Modes without a case above share this one state, so setting it for one of them changes the
      // value for the others too.
      return gxRenderState_PixelBlend_OtherMin;
  }
}
