// The console device's render-state storage: the current and previous values of the 31 states (two slots
// each, one per texture stage), the options and values, and the tables that turn a pixel-blend mode into
// the GS ALPHA register and the alpha part of TEST.
#pragma once
#include "graphics/device/GX_RenderDeviceTypes.h"

#include <cstdint>

inline constexpr int gxPS2_renderStateSlotCount = 2 * gxRenderState_Count;
// The value InitialiseRenderStateArray leaves in a state that was not set yet this frame.
inline constexpr int gxPS2_renderStateUnset = static_cast<int>(0xDEADBEEF);

// Slot of state s in stage k: 2s + k.
extern int g_currentRenderStateArray[gxPS2_renderStateSlotCount];
extern int g_previousRenderStateArray[gxPS2_renderStateSlotCount];
extern bool g_isMultistageRenderStateArray[gxRenderState_Count];
extern bool g_currentRenderStatePersistentArray[gxRenderState_Count];
extern bool g_currentRenderOptionArray[gxRenderOption_Count];
extern float g_currentRenderValueArray[gxRenderValue_Count];
extern int g_currentTextureStage;
extern int g_stateBlockMode;
extern int g_ditherDefault;

struct gxPS2Internal_RenderStateRegisterTable {
  // The ZTE/ZTST part of TEST for depth test off (always pass) and on (greater or equal).
  static std::uint64_t depthTestArray[2];
  static std::uint64_t ditherRegisterArray[15];
  // Whether the render target has a depth buffer to write (none until one is set).
  static bool depthBufferEnabled;
  // The DIMX values of the dither matrices; entry 0, the default, dithers only when asked (16-bit targets).
  static void SetDitherByDefault(bool dither);
};

// Entry 0 takes the horizontal matrix instead of the standard one when dithering by default.
extern bool g_gxPS2Hack_useHorizontalDitherByDefault;

// The alpha part of TEST that passes every pixel (ATE, ALWAYS).
inline constexpr std::uint64_t gxPS2_alphaTestAlwaysPass = 0x3;

// Per GS context the two parts of TEST; TEST_n is always written as their OR.
extern std::uint64_t g_ps2TestDepthPart[2];
extern std::uint64_t g_ps2TestAlphaPart[2];

// Switches and outputs of the states, options and values.
extern float g_gxPixelBlend_multiplyFixed;
extern int g_oceanPixelBlendAlphaThreshold;
extern bool g_enableTextureClamp;
extern std::uint32_t g_ps2ScreenBackgroundColor;
extern bool g_ps2AlphaFadeEnabled;
extern bool g_ps2Internal_screenSpaceTransformEnabled;
extern float g_ps2Internal_screenSpaceScaleX;
extern float g_ps2Internal_screenSpaceScaleY;
extern float g_ps2Internal_screenSpaceOffsetX;
extern float g_ps2Internal_screenSpaceOffsetY;
extern bool g_ps2Use32BitVertexColour;

// The storage as the device constructor leaves it: options clear, values 0 but the antialias sample
// ratios 1, states 25-30 at their defaults and persistent, stage 0.
void gxPS2Internal_ResetRenderStateStorage();

// The slot rule: 2s + the current stage for a multistage state, 2s otherwise. A state outside 0..30 is
// fatal, as are option and value indices outside their tables.
int gxPS2Internal_RenderStateSlot(int state);
int gxPS2Internal_CheckedRenderOption(int option);
int gxPS2Internal_CheckedRenderValue(int value);

// The ALPHA register value of a mode (Opaque for modes outside 0..14), and the alpha part of TEST,
// (AREF << 4) | method, that setting the mode on `stage` writes.
std::uint64_t gxPS2Internal_PixelBlendAlphaRegister(int mode);
std::uint64_t gxPS2Internal_PixelBlendAlphaTest(int mode, int stage);
// The alpha part for a changed reference while the mode is current: the test turns to GREATER.
std::uint64_t gxPS2Internal_PixelBlendAlphaTestGreater(int reference);

// The render state that holds the alpha reference of a mode.
gxRenderState gxPixelBlendToRenderStateForMin(gxPixelBlendMode mode);
