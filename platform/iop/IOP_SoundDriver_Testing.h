// Test tooling of the sound driver: failures on request, a call that never completes, the driver's SIF
// commands, and direct doors for the fuzz targets and the benchmark.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::iop::sound {

// Commands 23 and 29 answer -1 and command 31 answers 0 while refused.
void RefuseSoundDriverCommand(int command, bool refuse);
// While held, RPC calls to the driver do not complete.
void HoldSoundDriverCalls(bool held);
// SIF command 2 to the EE: the disc tray opened or closed.
void SendSoundDriverTrayState(bool open);
// The driver's fatal path with `message` (SIF command 3).
void RaiseSoundDriverFatal(const char* message);

bool SoundDriverRunning();
int SoundDriverHeapKiB();
// Reads a tone library from bytes as command 25 would read its file; false when it was a fault.
bool LoadSoundBankFromBytes(const std::string& name, const std::uint8_t* data, std::size_t size);
// Plays every tone and sequence of the library LoadSoundBankFromBytes read, for `blocks` blocks each, at
// `pitch`; returns the sum of the absolute samples mixed (false faults count nothing).
std::uint64_t PlaySoundBankTones(int blocks, float pitch);
// Mixes `blocks` 5 ms blocks now, outside the clock.
void MixSoundBlocks(int blocks);

}  // namespace platform::iop::sound
