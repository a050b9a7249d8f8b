/*
 * Draws distance fog as a target-sized rectangle whose texture reads the texture buffer's own
 * pixels: bits of each pixel's depth pick one of 256 palette entries, each a fog colour and
 * amount. The Generate functions fill a table from the projection's depth scale and offset,
 * SetFogTable loads it as the palette, and SetTextureBuffer, which Render requires, points the
 * texture at a surface's memory. Render copies the depth bits to where the texture reads them,
 * draws the rectangle, then fills the pixels it left untouched with the last entry's colour.
 */
#include "graphics/scene/GX_SceneFogPS2.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_RenderSurfaceUtility.h"
#include "graphics/device/GX_TextureNative_Playstation2_ImageData.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneFog.h"
#include "platform/gs/GS_Registers.h"

#include <bit>
#include <cmath>

namespace {

// The fog texture and where its image goes in the texture buffer's memory.
constexpr int kFogTextureSize = 1024;
constexpr int kFogTextureBits = 8;
constexpr gxTexture::Option kFogTextureOption = gxTexture::TextureOptionSurface;
constexpr int kFogTexturePalettes = 2;
constexpr int kTextureBufferSlot = 2;
constexpr int kTextureBufferImage = 2;
constexpr std::uint32_t kTextureBufferFormat = 27;
constexpr unsigned int kBytesPerBlock = 256;
constexpr unsigned int kFogAmountMask = 0xFF000000;
constexpr unsigned int kColourMask = 0x00FFFFFF;

// The fast exponential: 1.0's bits plus the scale times x, read as a float.
const float fastPowA = static_cast<float>(-(8388608.0 * std::log(2.7182817)) / std::log(2.0));
constexpr double kOneBits = 1065353216.0;
constexpr double kLargestFiniteBits = 2139095039.0;

// The fog pass.
constexpr bool kTouchAllPixels = true;
constexpr bool kReverseDither = true;
constexpr std::uint64_t kReverseDitherMatrix = 0x5342170642530617ull;
constexpr std::uint64_t kTexaAlphaOne = 0x80ull << 32;           // TA1 = 0x80
constexpr std::uint64_t kTestDestinationAlpha = 1ull << 14;      // TEST.DATE
constexpr std::uint64_t kTestDestinationAlphaMode = 1ull << 15;  // TEST.DATM
constexpr std::uint32_t kFogPassDepthConstant = 0xFFFF;
constexpr std::uint32_t kNeutralVertexColour = 0x80808080;
constexpr gxRenderState kRenderStateTextureBlend = static_cast<gxRenderState>(4);
constexpr gxRenderState kRenderStateFilter = static_cast<gxRenderState>(7);
constexpr gxRenderState kRenderStatePixelBlend = static_cast<gxRenderState>(8);
constexpr gxRenderState kFogPassWriteMaskState = static_cast<gxRenderState>(15);
constexpr gxRenderOption kRenderOptionTouched = static_cast<gxRenderOption>(6);
constexpr gxRenderOption kRenderOptionOther = static_cast<gxRenderOption>(7);
// In motion context 1 an untextured rectangle first writes the frame's alpha alone: ALPHA (Cd - 0) x FIX 0,
// no destination-alpha test, depth test always passing, the write mask on the alpha byte.
constexpr int kAlphaRectangleMotionContext = 1;
constexpr std::uint64_t kAlphaRectangleAlpha = 0xA9;
constexpr std::uint64_t kAlphaRectangleTest = 0x31000;
constexpr std::uint32_t kAlphaRectangleColour = 0x3F000000;
constexpr int kAlphaRectangleWriteMask = static_cast<int>(0xFF000000u);

float Clamp(float value, float low, float high) {
  return value < low ? low : (value > high ? high : value);
}

// The distance of the depth the entry stands for.
float EntryDistance(int entry) {
  // Entry i is evaluated at depth 256 x i, so the table spans a 16-bit depth range. The projection
  // is read from shared state, so generate a table while the view it serves is set.
  return g_ps2TransformState.depthBufferScale /
         (static_cast<float>(entry * 256) - g_ps2TransformState.depthBufferOffset);
}

unsigned int FogEntry(int amount, unsigned int colour) {
  return (static_cast<unsigned int>(amount) << 24) | (colour & kColourMask);
}

// The share of fog turned into an entry's amount, no more than `maximum` of it.
int ExponentialAmount(float fog, float maximum) {
  // Works on the share of the frame that is left. Full fog with maximum 0.5 gives k = 0, raised to
  // 127.5 and cut to 127, so the amount is 128 instead of 255.
  float k = std::trunc(255.0f * (1.0f - fog));
  k = std::trunc(Clamp(k, 255.0f * (1.0f - maximum), 255.0f));
  return static_cast<int>(Clamp(255.0f - k, 0.0f, 255.0f));
}

template <class Density>
void GenerateExponentialTable(unsigned int (&table)[gxxSceneFog_PS2::kTableSize], unsigned int colour, int first,
                              float maximum, int smoothZeroCount, Density exponent) {
  for (int i = 0; i < gxxSceneFog_PS2::kTableSize; ++i) {
    if (i < first) {
      table[i] = 0;
      continue;
    }
    float fog = Clamp(1.0f - gxxSceneFog_PS2::FastExpNegative(exponent(EntryDistance(i))), 0.0f, 1.0f);
    const int n = gxxSceneFog_PS2::s_smoothEntryCount;
    if (gxxSceneFog_PS2::s_smoothFogTable && n > 0) {
      // Fades the fog out towards the last entries. With both counts at 50 the factor is 1 up to
      // entry 155, 0.5 at 180 and 0 from 205 on.
      fog *= Clamp(static_cast<float>(255 - i - smoothZeroCount) / static_cast<float>(n), 0.0f, 1.0f);
    }
    table[i] = FogEntry(ExponentialAmount(fog, maximum), colour);
  }
}

}  // namespace

// These are read while a table is generated, so a change shows only after the next rebuild.
bool gxxSceneFog_PS2::s_smoothFogTable = true;
int gxxSceneFog_PS2::s_smoothEntryCount = 50;
int gxxSceneFog_PS2::s_smoothZeroCount = 50;

gxxSceneFog_PS2::gxxSceneFog_PS2() : m_slots(new gxGSMemSlot[kGSMemSlotCount]) {
  // Off during construction because the texture will read the texture buffer's memory instead of
  // an image of its own. Afterwards it is set to true, whatever it was before.
  g_gxPS2_enableTextureSystemMemoryAllocation = false;
  m_fogTexture = new gxTexturePS2(kFogTextureSize, kFogTextureSize, kFogTextureBits);
  g_gxPS2_enableTextureSystemMemoryAllocation = true;
  m_fogTexture->SetOption(kFogTextureOption, true);
  m_fogTexture->SetPaletteCount(kFogTexturePalettes);
  unsigned int ramp[kTableSize];
  for (int i = 0; i < kTableSize; ++i) ramp[i] = static_cast<unsigned int>(i) << 24;
  m_fogTexture->SetActivePalette(0);
  m_fogTexture->SetPaletteEntryArray(ramp);
}

gxxSceneFog_PS2::~gxxSceneFog_PS2() {
  // The texture goes first, while the slots handed to its image still exist. The texture buffer is
  // borrowed and not deleted here.
  delete m_fogTexture;
  delete[] m_slots;
}

const gxGSMemSlot& gxxSceneFog_PS2::GetGSMemSlot(int index) const {
  return m_slots[index];
}

void gxxSceneFog_PS2::SetTextureBuffer(gxRenderSurface* surface) {
  m_textureBuffer = surface;
  // Null clears only the pointer: the slot and image keep the previous surface's values, and
  // Render stops with a fatal error.
  if (surface == nullptr) return;
  gxGSMemSlot& slot = m_slots[kTextureBufferSlot];
  slot.blockAddress = surface->GetMemoryRange().start / kBytesPerBlock;
  slot.format = kTextureBufferFormat;
  slot.image = m_fogTexture->ImageData(kTextureBufferImage);
  // The texture reads the surface's own pixels: its rows are as wide as the surface's, not the texture's 1024.
  slot.image->bufferWidth = surface->GetWidth();
  slot.image->AddedToGSMem(&slot);
}

void gxxSceneFog_PS2::SetFogTable(const unsigned int (&table)[kTableSize]) {
  unsigned int palette[kTableSize];
  // Flipping the top byte turns the fog amount into the share of the frame kept: amount 255
  // becomes alpha 0, amount 0 becomes 255.
  for (int i = 0; i < kTableSize; ++i) palette[i] = table[i] ^ kFogAmountMask;
  m_fogTexture->SetActivePalette(0);
  m_fogTexture->SetPaletteEntryArray(palette);
  m_edgeColor = palette[kTableSize - 1];
}

// Treats a float's bits as a logarithm: at x = ln 2 the sum is 1065353216 - 8388608, the bits of
// 0.5. Between powers of two it runs straight, so half of ln 2 gives 0.75 where the true value is
// 0.707.
float gxxSceneFog_PS2::FastExpNegative(float x) {
  // Past the float range the sum has no float to stand for: exp(-x) is 0 there (or the largest float).
  const double bits = kOneBits + static_cast<double>(fastPowA) * static_cast<double>(x);
  // Written as a negation so that NaN also ends here, along with x above about 88.
  if (!(bits >= 0.0)) return 0.0f;
  const double clamped = bits > kLargestFiniteBits ? kLargestFiniteBits : bits;
  return std::bit_cast<float>(static_cast<std::uint32_t>(clamped));
}

void gxxSceneFog_PS2::GenerateLinearFog(unsigned int (&table)[kTableSize], unsigned int colour, float start,
                                        float end) {
  for (int i = 0; i < kTableSize; ++i) {
    float f = Clamp((EntryDistance(i) - start) / (end - start), 0.0f, 1.0f);
    // A fog without depth (start equal to end) is whole from its start on; so is fog at an infinite distance.
    if (std::isnan(f)) f = 1.0f;
    // For start 100 and end 1000, distance 550 gives f 0.5, k 128 and amount 127. Without fog the
    // product is 256, which the clamp brings to 255 so that the amount is 0.
    const int k = static_cast<int>(Clamp(std::trunc(256.0f * (1.0f - f)), 0.0f, 255.0f));
    table[i] = FogEntry(255 - k, colour);
  }
}

void gxxSceneFog_PS2::GenerateExponentialFog(unsigned int (&table)[kTableSize], unsigned int colour, float visibility,
                                             int first, float, float maximum) {
  const float density = gxSceneFog::ConvertVisibilityToDensity(visibility);
  GenerateExponentialTable(table, colour, first, maximum, 0, [density](float d) { return density * d; });
}

void gxxSceneFog_PS2::GenerateExponential2Fog(unsigned int (&table)[kTableSize], unsigned int colour, float visibility,
                                              int first, float, float maximum) {
  // Chosen so that the squared product is about 3.912 at the visibility distance, where
  // exp(-3.912) is 0.02; visibility 1000 gives about 0.00198.
  const float factor = std::sqrt(-gxLogFogVisibilityThreshold / (visibility * visibility));
  GenerateExponentialTable(table, colour, first, maximum, s_smoothZeroCount, [factor](float d) {
    const float scaled = d * factor;
    return scaled * scaled;
  });
}

void gxxSceneFog_PS2::Render(bool alphaTest) {
  using namespace platform::gs;
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxxSceneFog_PS2::Render");
  gxRenderSurface* target = device.GetRenderTarget();
  gxRenderSurface* depth = target ? target->GetDepthBuffer() : nullptr;
  if (depth == nullptr || m_textureBuffer == nullptr) {
    qorPlatformOutputDebugString("gxxSceneFog_PS2::Render: the render target has no depth buffer\n");
    qorFatalErrorMinimal();
  }
  // The target's frame ends before its depth is copied and is reopened below. The copy must
  // precede the draw, which takes its palette indices from it.
  target->EndFrame();
  gxRenderSurfaceUtility::CopyGreenToAlpha(depth, m_textureBuffer);

  // Render states for the pass, each switched only when it differs and restored afterwards.
  struct SavedState {
    gxRenderState state;
    int pass;
    int saved;
  } states[] = {{kRenderStateFilter, 0, 0}, {kRenderStatePixelBlend, 0, 0}, {kRenderStateTextureBlend, 1, 0}};
  for (SavedState& s : states) {
    s.saved = device.GetRenderState(s.state);
    if (s.saved != s.pass) device.SetRenderState(s.state, s.pass);
  }

  const gxDeviceRect targetRect = target->GetDeviceRect();
  const gxDeviceRect bufferRect = m_textureBuffer->GetDeviceRect();
  if (!target->IsRendering()) target->BeginFrame();
  device.SetRenderOption(kRenderOptionTouched, true);
  device.SetRenderOption(kRenderOptionOther, false);
  device.SetTexture(0, nullptr);
  device.SetTexture(0, m_fogTexture);
  device.SetRenderState(kFogPassWriteMaskState, -1);
  {
    // Taken before the contexts change TEST_1, so both fog rectangles build their test from the
    // caller's bits.
    const std::uint64_t test = g_ps2GSRegisterArray[TEST_1];
    gxPS2_GSRegisterContext colclamp(COLCLAMP, 1);
    gxPS2_GSRegisterContext pabe(PABE, 0);
    gxPS2_GSRegisterContext texa(TEXA, kTexaAlphaOne);
    gxPS2_GSRegisterContext fba(FBA_1, 0);
    // This blends (Cd - Cs) x As + Cs, so palette alpha 0 leaves pure fog colour.
    gxPS2_GSRegisterContext alpha(ALPHA_1, 1);
    // With alphaTest the textured draw is limited to pixels whose top destination-alpha bit is
    // set, the mark FBA_1 leaves while the display list draws.
    gxPS2_GSRegisterContext testContext(TEST_1,
                                        alphaTest ? (test | kTestDestinationAlpha | kTestDestinationAlphaMode) : test);
    // Pixels the textured rectangle writes get their top alpha bit set, so the second rectangle
    // can tell them from the rest.
    if (kTouchAllPixels) SetGSRegister(FBA_1, 1);
    SetGSRegister(TEXFLUSH, 0);

    const mlVector2D pixelScale = target->GetPixelScale();
    const mlVector2D textureScale = m_textureBuffer->GetPixelTextureScale();
    // Positions divide out the target's pixel scale: a right edge of 640 at scale 2 becomes 320.
    // Texture coordinates come from the buffer's own rectangle, so its whole area is stretched
    // over the target.
    gxScreenVertex a = {targetRect.left / pixelScale.x, targetRect.top / pixelScale.y, kNeutralVertexColour,
                        bufferRect.left * textureScale.x, bufferRect.top * textureScale.y};
    gxScreenVertex b = {targetRect.right / pixelScale.x, targetRect.bottom / pixelScale.y, kNeutralVertexColour,
                        bufferRect.right * textureScale.x, bufferRect.bottom * textureScale.y};
    // A plain global, put back by hand after the last rectangle; a return added in between would
    // leave it changed.
    const std::uint32_t savedDepthConstant = g_depthConstant;
    g_depthConstant = kFogPassDepthConstant;
    const gxSceneDisplay* display = gxGetSceneDisplay();
    if (display != nullptr && display->GetMotionContext() == kAlphaRectangleMotionContext) {
      device.SetTexture(0, nullptr);
      const int savedMask = device.GetRenderState(kFogPassWriteMaskState);
      if (savedMask != kAlphaRectangleWriteMask)
        device.SetRenderState(kFogPassWriteMaskState, kAlphaRectangleWriteMask);
      {
        gxPS2_GSRegisterContext rectangleAlpha(ALPHA_1, kAlphaRectangleAlpha);
        gxPS2_GSRegisterContext rectangleFba(FBA_1, 0);
        gxPS2_GSRegisterContext rectangleTest(TEST_1, kAlphaRectangleTest);
        gxScreenVertex from = a;
        gxScreenVertex to = b;
        // Alpha 0x3F is below 0x80, so the rectangle leaves the top bit clear and older alpha
        // cannot pass for a pixel the fog has touched.
        from.colour = kAlphaRectangleColour;
        to.colour = kAlphaRectangleColour;
        device.RenderRect(from, to);
      }
      if (savedMask != kAlphaRectangleWriteMask) device.SetRenderState(kFogPassWriteMaskState, savedMask);
      device.SetTexture(0, m_fogTexture);
    }
    {
      gxPS2_GSRegisterContext dimx(DIMX, kReverseDither ? kReverseDitherMatrix : g_ps2GSRegisterArray[DIMX]);
      device.RenderRect(a, b);
      if (kTouchAllPixels) {
        // The pixels the textured draw left untouched get the edge colour.
        SetGSRegister(FBA_1, 0);
        device.SetRenderOption(kRenderOptionTouched, false);
        // With the test on and its mode bit off, pixels pass where the top alpha bit is 0, those
        // the first rectangle did not mark. FBA_1 is 0 by now, so this fill forces no mark of its
        // own.
        SetGSRegister(TEST_1, (test | kTestDestinationAlpha) & ~kTestDestinationAlphaMode);
        device.SetTexture(0, nullptr);
        a.colour = m_edgeColor;
        b.colour = m_edgeColor;
        device.RenderRect(a, b);
      }
    }
    g_depthConstant = savedDepthConstant;
    device.SetRenderOption(kRenderOptionTouched, true);
    device.SetRenderOption(kRenderOptionOther, true);
  }
  for (const SavedState& s : states) {
    if (s.saved != s.pass) device.SetRenderState(s.state, s.saved);
  }
}
