// The disc reader module "TwoPakkel.irx": serves the EE's sector-read commands from the disc image, one
// request after another, writing the sectors into EE memory and sending a completion back for each; it
// announces its version while it starts.
#pragma once
#include <cstdint>

namespace platform::iop {

// Packet words and command ids of the reader's protocol.
constexpr std::uint32_t kTwoPakkelTag = 0x3C9A3C9A;
constexpr unsigned kTwoPakkelReadCommand = 0;      // EE to IOP
constexpr unsigned kTwoPakkelCompleteCommand = 0;  // IOP to EE
constexpr unsigned kTwoPakkelVersionCommand = 1;   // IOP to EE
// Completion status for a read the image cannot serve (no disc, past its end, host read error).
constexpr int kTwoPakkelReadFailed = 0x21;

int TwoPakkelModuleStart(int argLength, const char* args);
// The IOP reboot: the module is gone, with its queue.
void ResetTwoPakkel();

}  // namespace platform::iop
