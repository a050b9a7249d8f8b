// The GS drawing environment of a render target: a ready-to-send GIF packet of both contexts' FRAME, ZBUF,
// XYOFFSET, SCISSOR, PRMODECONT, COLCLAMP, DTHE and TEST, and the operations that build it and send it
// through the device's display list.
#pragma once
#include <cstdint>

struct gxGSSurfaceInfo;

struct gxGSRenderEnvironment {
  // One (value, register) pair of 64-bit words.
  struct Pair {
    std::uint64_t value;
    std::uint64_t reg;
  };
  static constexpr int kPairsPerContext = 8;
  // Pair indices within a context.
  enum : int { kFrame, kZbuf, kXyoffset, kScissor, kPrmodecont, kColclamp, kDthe, kTest };

  std::uint64_t gifTag[2];
  Pair context[2][kPairsPerContext];
};
static_assert(sizeof(gxGSRenderEnvironment) == 17 * 16);

// The current environment and the one it replaced.
extern gxGSRenderEnvironment g_renderEnvironment;
extern gxGSRenderEnvironment g_renderEnvironmentSave;

void SetupRenderEnvironment(gxGSRenderEnvironment* env, const gxGSSurfaceInfo* info);
// Makes the environment current and sends FRAME (with the device's write masks), ZBUF, XYOFFSET (from the
// current offsets) and SCISSOR of both contexts, PRMODE, PRMODECONT and TEXFLUSH; null restores the one the
// last call replaced.
void SetHardwareRenderEnvironment(const gxGSRenderEnvironment* env);
void gxPS2Internal_SetDefaultRegisters_PRMODE_PRMODECONT();
