// The graphics library calls the render device makes to reset and drive the synthesiser: a GS reset that
// chooses the broadcast signal (and so starts the display's refreshes), the path reset and the path wait.
// They go through the EE's register door; inline, so that the synthesiser's own library stays below it.
#pragma once
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Registers.h"

#include <cstdint>

namespace platform::gs {
constexpr std::uint32_t kGraphPMODE = 0x12000000;
constexpr std::uint32_t kGraphSMODE2 = 0x12000020;
constexpr std::uint32_t kGraphCSR = 0x12001000;
constexpr std::uint64_t kGraphCsrReset = 1u << 9;
// The signal of the last reset (2 or 3), or 0 before any.
inline int g_graphOutputMode = 0;
}  // namespace platform::gs

// `mode` 0 resets the GS (1 only re-initialises the registers); `inter` 1 interlaced; `omode` 2 NTSC, 3 PAL;
// `ffmode` 0 field, 1 frame. Writes CSR.RESET, PMODE 0 (display off), SMODE2 and SMODE1 (CMOD = omode).
// Returns 0, or -1 for a signal other than NTSC or PAL (nothing written).
inline int sceGsResetGraph(short mode, short inter, short omode, short ffmode) {
  if (omode != platform::ee::kCmodNtsc && omode != platform::ee::kCmodPal) return -1;
  if (mode == 0) platform::ee::Write64(platform::gs::kGraphCSR, platform::gs::kGraphCsrReset);
  platform::ee::Write64(platform::gs::kGraphPMODE, 0);
  platform::ee::Write64(platform::gs::kGraphSMODE2, static_cast<std::uint64_t>((inter & 1) | ((ffmode & 1) << 1)));
  platform::ee::Write64(platform::ee::kGS_SMODE1, static_cast<std::uint64_t>(omode) << platform::ee::kSmode1CmodShift);
  platform::gs::g_graphOutputMode = omode;
  return 0;
}

// The signal of the last reset (2 NTSC, 3 PAL), or 0 before any.
inline int sceGsGetOutputMode() {
  return platform::gs::g_graphOutputMode;
}

// Puts the GIF's paths back to idle: the models never hold a part-sent packet between calls.
inline void sceGsResetPath() {}

// Waits until the GS paths are idle: the models finish every transfer when it starts, so this is a poll
// point that returns 0 at once.
inline int sceGsSyncPath(int, std::uint16_t) {
  platform::ee::Idle();
  return 0;
}
