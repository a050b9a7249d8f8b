// The disc reader module's test entry points: the version it announces, and the reads it served.
// Kept out of the door: only tests (and the IOP's reset for tests) call them.
#pragma once
#include "platform/iop/IOP_TwoPakkel.h"

#include <cstdint>

namespace platform::iop {

// The version the module announces (1.3 unless set).
void SetTwoPakkelVersion(int major, int minor);

struct TwoPakkelRead {
  std::uint32_t sector;
  std::uint32_t count;
  std::uint32_t buffer;  // EE bus address
  int status;
};
// Reads served since the last reboot, and the `back`-th most recent one (0 = the last) of the 64 it keeps.
int TwoPakkelReadCount();
bool TwoPakkelRecentRead(int back, TwoPakkelRead* read);

}  // namespace platform::iop
