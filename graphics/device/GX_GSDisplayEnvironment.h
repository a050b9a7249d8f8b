// The GS display environment of a frame buffer: the read circuits, magnification, position and blending
// of the two circuits, built from the buffer's display fields and the display mode, and applied at a flip.
// In the 40 Hz presentation the VSync interrupt applies two follow-up environments on the next refreshes.
#pragma once
#include <cstdint>

class gxFrameBuffer;
struct gxGSSurfaceInfo;

// PMODE, SMODE2, DISPFB (main circuit, written to DISPFB2), DISPLAY (main circuit, to DISPLAY2), BGCOLOR,
// DISPFB1, DISPLAY1.
struct gxGSDisplayEnvironment {
  std::uint64_t pmode;
  std::uint64_t smode2;
  std::uint64_t dispfb;
  std::uint64_t display;
  std::uint64_t bgcolor;
  std::uint64_t dispfb1;
  std::uint64_t display1;
};

extern gxGSDisplayEnvironment g_blankDisplayEnvironment;
extern gxGSDisplayEnvironment g_currentDisplayEnvironment;
extern gxGSDisplayEnvironment g_vsyncDisplayEnvironment[2];
extern volatile int g_vsyncDisplayCounter;
extern bool g_gxPS2Internal_enableDisplayChangeOnVSync;
extern bool g_ps2Internal_disableDisplayBlending;
extern bool g_gxPS2_showDropFramesViaBorderColor;
extern unsigned char g_ps2Internal_dualFieldAlphaBlend;

namespace gxPS2Internal_40HzDisplayOffsets {
// Rows by field type (row 1 when the scheme's display field is even), entries: the flip, then the two
// refreshes after it.
extern const unsigned char g_alpha[2][3];
extern const int g_offset1[2][3];
extern const int g_offset2[2][3];
}  // namespace gxPS2Internal_40HzDisplayOffsets

void SetupDisplayEnvironment(gxFrameBuffer* frameBuffer, gxGSDisplayEnvironment* env, const gxGSSurfaceInfo* info);
// At a flip: null shows the blank environment (background colour only).
void gxPS2Internal_SetHardwareDisplayEnvironment(gxGSDisplayEnvironment* env);
void gxPS2Internal_ApplyHardwareDisplayRegisters(gxGSDisplayEnvironment* env);
// The VSync interrupt's part: writes DISPLAY1, DISPLAY2 and PMODE of the next queued environment, if any.
void gxPS2Internal_ApplyQueuedDisplayEnvironment();
// A 64-bit value stored as two 32-bit words at an address that need not be 8-aligned.
std::uint64_t GetDoubleWordFromUnalignedMemory(const void* at);
