/*
 * Turns a graphics reset into a fixed run of register writes and remembers the accepted signal for
 * later queries; the path calls touch no register here.
 */
#include "platform/gs/GS_Graph.h"

#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Registers.h"

namespace {

constexpr std::uint32_t kPMODE = 0x12000000;
constexpr std::uint32_t kSMODE2 = 0x12000020;
constexpr std::uint32_t kCSR = 0x12001000;
constexpr std::uint64_t kCsrReset = 1u << 9;

int s_outputMode = 0;

}  // namespace

int sceGsResetGraph(short mode, short inter, short omode, short ffmode) {
  // Tested before the first write, so a refused signal also leaves the remembered one unchanged.
  if (omode != platform::ee::kCmodNtsc && omode != platform::ee::kCmodPal) return -1;
  if (mode == 0) platform::ee::Write64(kCSR, kCsrReset);
  platform::ee::Write64(kPMODE, 0);
  // Only the lowest bit of each argument counts: inter 1 with ffmode 1 gives 3, inter 1 with
  // ffmode 0 gives 1.
  platform::ee::Write64(kSMODE2, static_cast<std::uint64_t>((inter & 1) | ((ffmode & 1) << 1)));
  platform::ee::Write64(platform::ee::kGS_SMODE1, static_cast<std::uint64_t>(omode) << platform::ee::kSmode1CmodShift);
  s_outputMode = omode;
  return 0;
}

int sceGsGetOutputMode() {
  return s_outputMode;
}

void sceGsResetPath() {}

int sceGsSyncPath(int, std::uint16_t) {
  platform::ee::Idle();
  return 0;
}
