// The console device's render states, options, values and state blocks.
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2FogState.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_PS2StateBlock.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderStateManager.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureChange.h"
#include "platform/ee/EE_Memory.h"
#include "platform/gs/GS_Registers.h"

#include <algorithm>
#include <cstring>

// CreateStateBlock returns null unless this or the simple state block mode is on. CloneStateBlock
// turns it on for the length of its own call.
bool g_ps2StateBlocksEnabled = false;
// While true, ApplyGeometrySetToStateBlock keeps a block's colour in use whatever the geometry's
// flags say.
bool g_glintorInternal_forceMaterialEnabled = false;

namespace {

namespace gs = platform::gs;

// Clipping is needed when the culling result has any of these bits.
constexpr int kClipStatusPlaneBits = 0x24;
constexpr int kClipStatusGuardBits = 0x1B000000;
// ZMSK of ZBUF.
constexpr std::uint64_t kZbufZmsk = 1ull << 32;
// The dither matrix index that turns dithering off.
constexpr int kDitherOff = 2;
// Geometry-set flags a state block's colour depends on.
constexpr unsigned int kGeometryFlagMaterialColour = 0x4;
constexpr unsigned int kGeometryFlagVertexColour = 0x8;

// Null until a reader is registered. ApplyGeometrySetToStateBlock then works with flags of 0,
// which leaves the block's colour in use.
gxPS2_GeometrySetFlagsReader s_geometrySetFlags = nullptr;

// The slots whose registers a state block wrote since the state was last set: the cached value no longer says
// what the GS holds, so setting the state again, even to the cached value, must reach the GS.
bool s_slotWrittenByBlock[gxPS2_renderStateSlotCount] = {};
// The states a state block's registers carry (ALPHA and TEST, TEX0's function, CLAMP), in both stages.
constexpr gxRenderState kStatesInBlock[] = {gxRenderState_PixelBlend, gxRenderState_TextureBlend,
                                            gxRenderState_TextureClamp};

// The stage is 0 or 1. It indexes the per-stage arrays and is added to a context 1 register
// address to reach context 2, which works because the GS places each such pair at neighbouring
// addresses.
int CurrentStage() {
  return g_currentTextureStage;
}

// The TEXTURE_CLAMP value to CLAMP: 3 both clamped, 2 S clamped, 1 T clamped, otherwise both repeat.
std::uint64_t ClampRegister(int mode) {
  // CLAMP keeps the S mode in bits 0-1 and the T mode in bits 2-3, with 1 meaning clamp. Both
  // clamped is therefore 1 | (1 << 2) = 5, S alone is 1 and T alone is 4.
  switch (mode) {
    case 3:
      return 5;
    case 2:
      return 1;
    case 1:
      return 4;
    default:
      return 0;
  }
}

// The texture blend state to the TEX0 TFX field.
int TextureFunction(int mode) {
  // The numbering differs between the two sides: 5 becomes 2 (highlight) and 4 becomes 3
  // (highlight 2), while 1 stays 1 (decal). Other values, 0 among them, give 0, which is modulate.
  switch (mode) {
    case 5:
      return 2;
    case 4:
      return 3;
    case 1:
      return 1;
    default:
      return 0;
  }
}

// 0xAARRGGBB to the GS's byte order: red in bits 0-7, blue in 16-23.
std::uint32_t ToGsColourOrder(std::uint32_t value) {
  // Red and blue change places while alpha and green stay: 0xFF112233 becomes 0xFF332211. Applying
  // it twice gives the first value back.
  return ((value >> 16) & 0xFF) | (value & 0xFF00FF00) | ((value & 0xFF) << 16);
}

// Reduces the culling bits to 0 or 1 and marks the transform source changed only when that answer
// flips. Going from 0x04 to 0x20 keeps the answer at 1, so nothing is marked.
void UpdateClipStatus(int clipStatus) {
  const int needed = ((clipStatus & kClipStatusPlaneBits) != 0 || (clipStatus & kClipStatusGuardBits) != 0) ? 1 : 0;
  if (needed != g_clipStatus) {
    g_clipStatus = needed;
    g_transformStateSource_clipStatus.MarkChanged();
  }
}

}  // namespace

void gxPS2Internal_SetGeometrySetFlagsReader(gxPS2_GeometrySetFlagsReader reader) {
  s_geometrySetFlags = reader;
}

// TEST holds the alpha test and the depth test in one register, so a change to either has to
// rewrite both. The two parts are kept apart per stage and joined here, which lets a blend mode
// change leave the depth test alone and the other way round.
void gxRenderDevicePS2::WriteTestRegister(int stage) {
  // No depth buffer to test against: every pixel passes the depth test.
  const std::uint64_t depth = gxPS2Internal_RenderStateRegisterTable::depthBufferEnabled
                                  ? g_ps2TestDepthPart[stage]
                                  : gxPS2Internal_RenderStateRegisterTable::depthTestArray[0];
  SetGSRegister(gs::TEST_1 + static_cast<unsigned long>(stage), g_ps2TestAlphaPart[stage] | depth);
}

// Filters out repeated values through the cache, then turns the state into register writes or
// texture changes for the current stage. States without a case here go on to
// SetRenderStateUncommon with their cache slot already updated.
void gxRenderDevicePS2::SetRenderState(gxRenderState state, int value) {
  const int slot = gxPS2Internal_RenderStateSlot(state);
  // An equal value is skipped unless a state block has since written the registers behind this
  // slot. The mark is cleared below because this call brings the registers back in line with the
  // cache.
  if (g_currentRenderStateArray[slot] == value && !s_slotWrittenByBlock[slot]) return;
  g_currentRenderStateArray[slot] = value;
  s_slotWrittenByBlock[slot] = false;
  const int stage = CurrentStage();
  switch (state) {
    case gxRenderState_TextureStage: {
      // Values other than 1 select stage 0, though the cache keeps the number as it was passed.
      g_currentTextureStage = value == 1 ? 1 : 0;
      const gxTexture* texture = GetTexture(g_currentTextureStage);
      // An indexed texture needs its palette for the stage now in use. The texture change code is
      // told only when the palette last belonged to the other stage, so switching to a stage with
      // no texture or a direct-colour one leaves m_paletteStage alone.
      if (texture != nullptr && (texture->GetOptions() & gxTexture::TextureOptionIndexed) &&
          m_paletteStage != g_currentTextureStage) {
        m_paletteStage = g_currentTextureStage;
        g_textureChange.ContextChange(g_currentTextureStage);
      }
      break;
    }
    case gxRenderState_DitherMatrixType: {
      // Zero asks for the default matrix rather than matrix 0. The range check comes after this
      // substitution, so it covers the default as well as a value passed in.
      const int index = value == 0 ? g_ditherDefault : value;
      constexpr int kDitherCount =
          static_cast<int>(std::size(gxPS2Internal_RenderStateRegisterTable::ditherRegisterArray));
      if (index < 0 || index >= kDitherCount) {
        qorPlatformOutputDebugString(qorInternal::FormatDebugString(
            "gxRenderDevicePS2::SetRenderState: dither matrix %d is outside 0..%d\n", index, kDitherCount - 1));
        qorFatalErrorMinimal();
      }
      SetGSRegister(gs::DIMX, gxPS2Internal_RenderStateRegisterTable::ditherRegisterArray[index]);
      // Index 2 still loads its matrix but writes 0 to DTHE, while the other valid indices write
      // 1.
      SetGSRegister(gs::DTHE, index != kDitherOff ? 1 : 0);
      break;
    }
    case gxRenderState_PixelBlend:
      // A blend mode decides both the blend equation and the alpha test, so choosing one replaces
      // the stage's alpha part and TEST must be written along with ALPHA.
      SetGSRegister(gs::ALPHA_1 + static_cast<unsigned long>(stage), gxPS2Internal_PixelBlendAlphaRegister(value));
      g_ps2TestAlphaPart[stage] = gxPS2Internal_PixelBlendAlphaTest(value, stage);
      WriteTestRegister(stage);
      break;
    case gxRenderState_StateBlockMode:
      if (value == 0) {
        // Leaving compilation: the shadow values become live again.
        for (unsigned long reg : {gs::ALPHA_1, gs::TEST_1, gs::TEX0_1, gs::TEX0_2, gs::CLAMP_1}) {
          SetGSRegister(reg, g_ps2GSRegisterArray[reg]);
        }
      }
      g_stateBlockMode = value;
      break;
    case gxRenderState_ClipStatus:
      UpdateClipStatus(value);
      break;
    case gxRenderState_TextureClamp:
      // With g_enableTextureClamp off, each mode goes out as 0, repeat in both directions, while
      // the cache still holds the mode asked for.
      SetGSRegister(gs::CLAMP_1 + static_cast<unsigned long>(stage), ClampRegister(g_enableTextureClamp ? value : 0));
      break;
    case gxRenderState_TextureFilter:
      g_textureChange.SetBilinear(value > 0, stage);
      break;
    case gxRenderState_TextureBlend:
      g_textureChange.SetTextureBlend(TextureFunction(value), stage);
      break;
    default:
      SetRenderStateUncommon(state, value);
      break;
  }
}

// Reached from SetRenderState, which has already dropped repeats and stored the value, so nothing
// here compares with the old one. A state with no case is merely remembered.
void gxRenderDevicePS2::SetRenderStateUncommon(gxRenderState state, int value) {
  const int stage = CurrentStage();
  const auto bits = static_cast<std::uint32_t>(value);
  switch (state) {
    case gxRenderState_AmbientColor:
      // Splits 0xAARRGGBB into floats from 0 to 1: 0xFF804000 gives alpha 1, red 128/255 or about
      // 0.502, green 64/255 or about 0.251, and blue 0.
      g_lightState.ambient.a = static_cast<float>((bits >> 24) & 0xFF) / 255.0f;
      g_lightState.ambient.r = static_cast<float>((bits >> 16) & 0xFF) / 255.0f;
      g_lightState.ambient.g = static_cast<float>((bits >> 8) & 0xFF) / 255.0f;
      g_lightState.ambient.b = static_cast<float>(bits & 0xFF) / 255.0f;
      g_materialStateSource_lightState.MarkChanged();
      break;
    case gxRenderState_BackgroundColor:
      g_ps2ScreenBackgroundColor = bits;
      break;
    case gxRenderState_FrameBufferWriteMask: {
      std::uint32_t mask = bits;
      const gxRenderSurface* target = GetRenderTarget();
      // A 24-bit target has no alpha of its own, so its alpha bits are taken out of the writable
      // set. An all-ones mask becomes 0x00FFFFFF, and after the inversion below the GS gets
      // 0xFF000000, which protects just the alpha byte.
      if (target != nullptr && target->GetBitsPerPixel() == 24) mask &= 0x00FFFFFF;
      const unsigned long reg = gs::FRAME_1 + static_cast<unsigned long>(stage);
      // The state has ones for bits that may be written, while FBMSK has ones for bits to protect,
      // hence the inversion. It is done in 32 bits before widening, and the low half of FRAME,
      // with the buffer's base, width and format, is carried over from the shadow.
      const std::uint64_t fbmsk = static_cast<std::uint64_t>(~ToGsColourOrder(mask)) << 32;
      SetGSRegister(reg, (g_ps2GSRegisterArray[reg] & 0xFFFFFFFFull) | fbmsk);
      break;
    }
    case gxRenderState_FogColor:
      g_fogState.SetFogColor(bits);
      break;
    case gxRenderState_PixelBlend_StraightAlphaMin:
    case gxRenderState_PixelBlend_AddMin:
    case gxRenderState_PixelBlend_MultiplyAlpha2XMin:
    case gxRenderState_PixelBlend_AddSmoothAlpha2XMin:
    case gxRenderState_PixelBlend_AlphaMultiplyDestinationMin: {
      // A threshold reaches TEST only if the stage's present blend mode is the one that uses it;
      // otherwise it just stays in the cache. The range check comes first so that a number outside
      // the enum is never cast to a blend mode.
      const int blend = g_currentRenderStateArray[2 * gxRenderState_PixelBlend + stage];
      if (blend < 0 || blend >= gxPixelBlend_Count ||
          gxPixelBlendToRenderStateForMin(static_cast<gxPixelBlendMode>(blend)) != state) {
        break;
      }
      // The doubled-alpha multiply mode has its threshold counted from 128: a value of 1 gives a
      // reference of 129, where the other modes use 1 as it is.
      const int reference = state == gxRenderState_PixelBlend_MultiplyAlpha2XMin ? value + 128 : value;
      g_ps2TestAlphaPart[stage] = gxPS2Internal_PixelBlendAlphaTestGreater(reference);
      WriteTestRegister(stage);
      break;
    }
    default:
      break;
  }
}

// Returns the value last cached. SetStateBlock marks slots but leaves their values alone, so what
// a block wrote to the GS does not show here.
int gxRenderDevicePS2::GetRenderState(gxRenderState state) const {
  return g_currentRenderStateArray[gxPS2Internal_RenderStateSlot(state)];
}

// A short path for the clip status that goes straight to its stage 0 slot. It need not look at
// s_slotWrittenByBlock, because this state is not among those a state block carries.
void gxRenderDevicePS2::SetRenderStateClipStatus(int clipStatus) {
  if (g_currentRenderStateArray[2 * gxRenderState_ClipStatus] == clipStatus) return;
  g_currentRenderStateArray[2 * gxRenderState_ClipStatus] = clipStatus;
  UpdateClipStatus(clipStatus);
}

// Unlike SetRenderState, this acts even when the value is the same as before; the comparison
// matters only to the alpha fade case.
void gxRenderDevicePS2::SetRenderOption(gxRenderOption option, bool value) {
  bool& stored = g_currentRenderOptionArray[gxPS2Internal_CheckedRenderOption(option)];
  const bool changed = stored != value;
  stored = value;
  const int stage = CurrentStage();
  switch (option) {
    case gxRenderOption_FogEnable:
      g_fogState.SetFogEnabled(value);
      break;
    case gxRenderOption_DepthTestEnable:
      // The choice is kept even when there is no depth buffer, since WriteTestRegister substitutes
      // entry 0 at the time of writing and leaves this part intact.
      g_ps2TestDepthPart[stage] = gxPS2Internal_RenderStateRegisterTable::depthTestArray[value ? 1 : 0];
      WriteTestRegister(stage);
      break;
    case gxRenderOption_DepthWriteEnable: {
      const unsigned long reg = gs::ZBUF_1 + static_cast<unsigned long>(stage);
      // ZMSK set to 1 stops depth writes, so the option's sense is reversed. Without a depth
      // buffer the bit stays set whatever is asked, and the register's other fields come from the
      // shadow.
      const bool writes = value && gxPS2Internal_RenderStateRegisterTable::depthBufferEnabled;
      SetGSRegister(reg, (g_ps2GSRegisterArray[reg] & ~kZbufZmsk) | (writes ? 0 : kZbufZmsk));
      break;
    }
    case gxRenderOption_AlphaFadeEnable:
      g_ps2AlphaFadeEnabled = value;
      // The fog state is flagged only on a real change, so setting the same value repeatedly
      // causes no extra update.
      if (changed) {
        g_fogState.alphaFadeEnabled = value;
        g_fogState.alphaFadeEnableChanged = true;
      }
      break;
    case gxRenderOption_ScreenSpaceTransformEnable:
      g_ps2Internal_screenSpaceTransformEnabled = value;
      // Recomputed on switching either way, which also picks up scales and offsets that were
      // stored while the transform was off.
      SetupScreenToDeviceCoordinateOffsets();
      break;
    case gxRenderOption_VertexColour32Bit:
      g_ps2Use32BitVertexColour = value;
      break;
    default:
      break;
  }
}

bool gxRenderDevicePS2::GetRenderOption(gxRenderOption option) const {
  // The start-up code sets the vertex-colour switch directly; what the draws use is the switch itself, so a
  // caller that saves and restores the option must read that, not the last value set through the device.
  if (option == gxRenderOption_VertexColour32Bit) return g_ps2Use32BitVertexColour;
  return g_currentRenderOptionArray[gxPS2Internal_CheckedRenderOption(option)];
}

// Records the number first, so GetRenderValue returns it even for a value with no case below.
void gxRenderDevicePS2::SetRenderValue(gxRenderValue value, float number) {
  g_currentRenderValueArray[gxPS2Internal_CheckedRenderValue(value)] = number;
  switch (value) {
    case gxRenderValue_FogStart:
      g_fogState.SetFogStart(number);
      break;
    case gxRenderValue_FogEnd:
      g_fogState.SetFogEnd(number);
      break;
    case gxRenderValue_FogNearOpacity:
      g_fogState.SetFogNearOpacity(number);
      break;
    case gxRenderValue_FogFarOpacity:
      g_fogState.SetFogFarOpacity(number);
      break;
    case gxRenderValue_AmbientScale:
      // The light state is marked changed only if the number differs, which spares the material
      // source an update for a repeated value. The light scale below works the same way.
      if (g_lightState.ambientScale != number) {
        g_lightState.ambientScale = number;
        g_materialStateSource_lightState.MarkChanged();
      }
      break;
    case gxRenderValue_LightScale:
      if (g_lightState.lightScale != number) {
        g_lightState.lightScale = number;
        g_materialStateSource_lightState.MarkChanged();
      }
      break;
    case gxRenderValue_AlphaFadeStart:
      g_fogState.SetAlphaFadeStart(number);
      break;
    case gxRenderValue_AlphaFadeEnd:
      g_fogState.SetAlphaFadeEnd(number);
      break;
    // The 2-D mapping follows the screen-space transform while it is on: a target switching it on before
    // setting its scale must not leave 2-D drawing at the scale it had before (0 at start).
    case gxRenderValue_ScreenSpaceScaleX:
      g_ps2Internal_screenSpaceScaleX = number;
      // While the transform is off the number is just stored; SetRenderOption recomputes the
      // mapping when it is switched on, so values and option may be set in either order.
      if (g_ps2Internal_screenSpaceTransformEnabled) SetupScreenToDeviceCoordinateOffsets();
      break;
    case gxRenderValue_ScreenSpaceScaleY:
      g_ps2Internal_screenSpaceScaleY = number;
      if (g_ps2Internal_screenSpaceTransformEnabled) SetupScreenToDeviceCoordinateOffsets();
      break;
    case gxRenderValue_ScreenSpaceOffsetX:
      g_ps2Internal_screenSpaceOffsetX = number;
      if (g_ps2Internal_screenSpaceTransformEnabled) SetupScreenToDeviceCoordinateOffsets();
      break;
    case gxRenderValue_ScreenSpaceOffsetY:
      g_ps2Internal_screenSpaceOffsetY = number;
      if (g_ps2Internal_screenSpaceTransformEnabled) SetupScreenToDeviceCoordinateOffsets();
      break;
    default:
      break;
  }
}

float gxRenderDevicePS2::GetRenderValue(gxRenderValue value) const {
  return g_currentRenderValueArray[gxPS2Internal_CheckedRenderValue(value)];
}

// Marks the states that keep a separate value for each texture stage. The table is cleared first,
// so a state not named here counts as shared by both stages.
void gxRenderDevicePS2::InitialiseRenderStateMultistageInfo() {
  std::fill(std::begin(g_isMultistageRenderStateArray), std::end(g_isMultistageRenderStateArray), false);
  for (gxRenderState state : {gxRenderState_PixelBlend, gxRenderState_TextureBlend, gxRenderState_TextureFilter,
                              gxRenderState_TextureClamp, gxRenderState_FrameBufferWriteMask}) {
    g_isMultistageRenderStateArray[state] = true;
  }
  // Walks the enum's numeric range, so an enumerator placed between these two is marked as well.
  // Reordering the blend thresholds in the enum would change which states are per stage.
  for (int state = gxRenderState_PixelBlend_StraightAlphaMin;
       state <= gxRenderState_PixelBlend_AlphaMultiplyDestinationMin; ++state) {
    g_isMultistageRenderStateArray[state] = true;
  }
}

// Saves the states that are not persistent and marks them unset, so that the next setting of each
// differs from the cache and gets through. Just one earlier generation is kept: a second call
// overwrites what CarryOverRenderStates would have restored.
void gxRenderDevicePS2::InitialiseRenderStateArray() {
  for (int state = 0; state < gxRenderState_Count; ++state) {
    if (g_currentRenderStatePersistentArray[state]) continue;
    for (int stage = 0; stage < 2; ++stage) {
      g_previousRenderStateArray[2 * state + stage] = g_currentRenderStateArray[2 * state + stage];
      g_currentRenderStateArray[2 * state + stage] = gxPS2_renderStateUnset;
    }
  }
  for (int stage = 0; stage < 2; ++stage) {
    // Alpha thresholds need usable numbers rather than the unset mark. They go straight into the
    // cache, for persistent states too, and no register is written.
    g_currentRenderStateArray[2 * gxRenderState_PixelBlend_StraightAlphaMin + stage] = 1;
    g_currentRenderStateArray[2 * gxRenderState_PixelBlend_AddMin + stage] = 1;
    g_currentRenderStateArray[2 * gxRenderState_PixelBlend_MultiplyAlpha2XMin + stage] = 1;
    g_currentRenderStateArray[2 * gxRenderState_PixelBlend_AddSmoothAlpha2XMin + stage] = 1;
    g_currentRenderStateArray[2 * gxRenderState_PixelBlend_AlphaMultiplyDestinationMin + stage] = 0;
    g_currentRenderStateArray[2 * gxRenderState_PixelBlend_OtherMin + stage] = 1;
  }
  // Has to follow the loop, which has just put 1 here: straight alpha on stage 1 starts from 0,
  // while stage 0 keeps 1.
  g_currentRenderStateArray[2 * gxRenderState_PixelBlend_StraightAlphaMin + 1] = 0;
  std::fill(std::begin(s_slotWrittenByBlock), std::end(s_slotWrittenByBlock), false);
}

// The counterpart of InitialiseRenderStateArray: puts the saved values back for both stages. Only
// the cache is restored and no register is sent, so setting one of these values again afterwards
// is skipped as a repeat.
void gxRenderDevicePS2::CarryOverRenderStates() {
  for (int state = 0; state < gxRenderState_Count; ++state) {
    if (g_currentRenderStatePersistentArray[state]) continue;
    g_currentRenderStateArray[2 * state] = g_previousRenderStateArray[2 * state];
    g_currentRenderStateArray[2 * state + 1] = g_previousRenderStateArray[2 * state + 1];
  }
}

void gxRenderDevicePS2::SetStartupRenderStates() {
  // Without start-up frames no list is open yet: the shadow takes the values and the first frame sends them.
  const gxPS2_GSPacketWriter writer = gxPS2_GetGSPacketWriter();
  if (currentVU1Task == nullptr) gxPS2_SetGSPacketWriter(nullptr);
  // Comes before the settings below, which could otherwise be dropped as equal to an older cached
  // value. States marked persistent keep their values and can still be skipped.
  InitialiseRenderStateArray();
  for (int stage = 0; stage < 2; ++stage) {
    // Both halves of TEST need a starting value for each stage, because WriteTestRegister joins
    // whatever is stored: the depth test as if enabled, and an alpha test that lets everything
    // pass.
    g_ps2TestDepthPart[stage] = gxPS2Internal_RenderStateRegisterTable::depthTestArray[1];
    g_ps2TestAlphaPart[stage] = gxPS2_alphaTestAlwaysPass;
  }
  InitialiseRenderStateMultistageInfo();
  SetRenderState(gxRenderState_StateBlockMode, 0);
  SetGSRegister(gs::COLCLAMP, 1);
  SetGSRegister(gs::DTHE, 1);
  SetRenderState(gxRenderState_BackgroundColor, static_cast<int>(0xFF000000));
  SetRenderState(gxRenderState_TextureFilter, 1);
  SetRenderState(gxRenderState_TextureBlend, 0);
  // Puts the writer back on both paths. If it was taken out above, register writes after this
  // point can reach a list again.
  gxPS2_SetGSPacketWriter(writer);
}

// Sets up stage 0, then the filter and write mask of stage 1, and finishes by selecting stage 0.
// The stage switches must stay around their groups, since the per-stage states go to whichever
// stage is current.
void gxRenderDevicePS2::SetDefaultRenderStates() {
  constexpr int kAllBits = -1;
  SetRenderState(gxRenderState_TextureStage, 0);
  SetRenderState(gxRenderState_StateBlockMode, 0);
  SetRenderState(gxRenderState_FrameBufferWriteMask, kAllBits);
  SetRenderState(gxRenderState_TextureBlend, 0);
  SetRenderState(gxRenderState_TextureFilter, 1);
  SetRenderState(gxRenderState_TextureClamp, 0);
  SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Opaque);
  SetGSRegister(gs::COLCLAMP, 0);
  // COLCLAMP is left at 1, where the GS clamps colour results to 0-255. With 0 it would keep just
  // the low eight bits, and bright sums would wrap round to dark.
  SetGSRegister(gs::COLCLAMP, 1);
  SetRenderState(gxRenderState_TextureStage, 1);
  // Setting 0 first makes sure the cache does not already hold 1, so the next line is not skipped
  // as a repeat and bilinear filtering reaches the texture change code.
  SetRenderState(gxRenderState_TextureFilter, 0);
  SetRenderState(gxRenderState_TextureFilter, 1);
  SetRenderState(gxRenderState_FrameBufferWriteMask, kAllBits);
  SetRenderState(gxRenderState_TextureStage, 0);
}

// Null is the normal answer while both state block switches are off, so callers must allow for it.
// GetStateBlock is what captures the current state into a new block.
void* gxRenderDevicePS2::CreateStateBlock() {
  if (!g_ps2StateBlocksEnabled && !g_gxPS2_simpleStateBlockModeEnabled) return nullptr;
  return gxPS2Internal_AllocateStateBlock();
}

// Works even when state blocks are disabled, by raising the switch around the allocation and then
// restoring its earlier value. The whole block is copied, colour and packet header included, so
// the source must be a valid block; the result is null if allocation fails.
void* gxRenderDevicePS2::CloneStateBlock(void* stateBlock) {
  const bool enabled = g_ps2StateBlocksEnabled;
  g_ps2StateBlocksEnabled = true;
  void* clone = CreateStateBlock();
  g_ps2StateBlocksEnabled = enabled;
  if (clone != nullptr) std::memcpy(clone, static_cast<const void*>(stateBlock), sizeof(gxPS2StateBlock));
  return clone;
}

void gxRenderDevicePS2::DeleteStateBlock(void* stateBlock) {
  if (stateBlock == nullptr) return;
  // SetStateBlock puts a block's address in the display list, not a copy of its contents, so the
  // hardware may still have to read the block. While the device runs it is therefore queued, and
  // DeleteStateBlockMemoryInList frees it later.
  if (IsRunning()) {
    m_currentDeferredStateBlocks->push_back(stateBlock);
  } else {
    gxPS2Internal_FreeStateBlock(gxPS2Internal_AsStateBlock(stateBlock));
  }
}

// To be called once no display list still refers to the queued blocks. Emptying the list keeps a
// later call from freeing the same blocks twice.
void gxRenderDevicePS2::DeleteStateBlockMemoryInList(std::vector<void*>& list) {
  for (void* block : list) gxPS2Internal_FreeStateBlock(gxPS2Internal_AsStateBlock(block));
  list.clear();
}

// Captures the material colour and nine registers as a packet ready to send. The register values
// come from the shadow array, not from the GS, so the shadow must be kept in step with whatever is
// written.
void gxRenderDevicePS2::GetStateBlock(void* stateBlock) {
  gxPS2StateBlock* block = gxPS2Internal_AsStateBlock(stateBlock);
  block->colour = g_materialState;
  block->colourSet = true;
  // An empty stage is captured with the white texture, not whatever an earlier draw left in its TEX0.
  BindNullTextureIfEmpty(0);
  BindNullTextureIfEmpty(1);
  // The order must agree with the gxPS2StateBlock entry indices, because SetStateBlock picks out
  // TEX0_1 and TEX0_2 by index; here they stand at positions 2 and 6.
  static constexpr unsigned long kRegisters[gxPS2StateBlock_EntryCount] = {
      gs::ALPHA_1, gs::TEST_1, gs::TEX0_1, gs::CLAMP_1, gs::ALPHA_2, gs::TEST_2, gs::TEX0_2, gs::CLAMP_2, gs::MIPTBP1_1,
  };
  block->gifTag = gxPS2StateBlock_gifTag;
  block->gifRegisters = gxPS2StateBlock_gifRegisters;
  for (int i = 0; i < gxPS2StateBlock_EntryCount; ++i) {
    block->entries[i].data = g_ps2GSRegisterArray[kRegisters[i]];
    block->entries[i].address = kRegisters[i];
  }
}

// Adds one quadword that points at the block, so the block must stay in place and unaltered until
// the list has been transferred. The colour is not part of that packet and goes through the
// material state instead.
void gxRenderDevicePS2::SetStateBlock(void* stateBlock) {
  const gxPS2StateBlock* block = gxPS2Internal_AsStateBlock(stateBlock);
  if (block->colourSet && block->colour != g_materialState) {
    g_materialState = block->colour;
    g_materialStateSource_materialDiffuse.MarkChanged();
  }
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(1);
  // The first two words are the DMA tag and the block's address. The VIF codes follow: the flush
  // waits for earlier VU1 work and its transfers to end, so the direct transfer cannot change
  // registers under geometry still being drawn.
  at[0] = gxPS2StateBlock_dmaTag;
  at[1] = platform::ee::BusAddress(block);
  at[2] = gxPS2StateBlock_vifFlushA;
  at[3] = gxPS2StateBlock_vifDirect;
  // The block's writes reach the GS directly: the register shadow and the texture binder follow them, so that
  // a texture bound after the block is sent again where the block bound another.
  for (int i = 0; i < gxPS2StateBlock_EntryCount; ++i) {
    const unsigned long address = static_cast<unsigned long>(block->entries[i].address);
    // The bound keeps an address outside the shadow array from being written past its end.
    if (address < gxPS2_GSRegisterCount) g_ps2GSRegisterArray[address] = block->entries[i].data;
  }
  g_textureChange.WrittenElsewhere(0, block->entries[gxPS2StateBlock_TEX0_1].data);
  g_textureChange.WrittenElsewhere(1, block->entries[gxPS2StateBlock_TEX0_2].data);
  m_stageFromBlock[0] = m_stageFromBlock[1] = true;
  // Nor do the render states those registers carry still hold what was last set through the device.
  for (gxRenderState state : kStatesInBlock) {
    // Both stages are marked because the block holds ALPHA, TEST, TEX0 and CLAMP for both
    // contexts. Without the mark, asking for the blend mode that was cached before the block would
    // be skipped, and the block's ALPHA would stay in force.
    s_slotWrittenByBlock[2 * state] = s_slotWrittenByBlock[2 * state + 1] = true;
  }
}

// For two blocks set one after the other: if the colours match, the second need not set its own.
// This alters the second block itself, so it no longer brings its colour along if used after some
// other block. The result is 1 either way.
int gxRenderDevicePS2::OptimiseStateBlock(void* previous, void* next) {
  if (gxPS2Internal_AsStateBlock(previous)->colour == gxPS2Internal_AsStateBlock(next)->colour)
    gxPS2Internal_AsStateBlock(next)->colourSet = false;
  return 1;
}

// The block's colour is dropped only for geometry with vertex colours and no material colour, and
// then only if the force switch is off: flags 0x8 give false, while 0xC and 0 give true. It
// overwrites colourSet outright, so it has to run before OptimiseStateBlock or that method's
// saving is lost.
void gxRenderDevicePS2::ApplyGeometrySetToStateBlock(void* stateBlock, gxGeometrySet* geometrySet) {
  const unsigned int flags = s_geometrySetFlags != nullptr ? s_geometrySetFlags(geometrySet) : 0;
  gxPS2Internal_AsStateBlock(stateBlock)->colourSet = (flags & kGeometryFlagMaterialColour) != 0 ||
                                                      (flags & kGeometryFlagVertexColour) == 0 ||
                                                      g_glintorInternal_forceMaterialEnabled;
}
