// The sound driver module "warblix3.irx" and its two companions "libsd.irx" and "modmidi.irx": the driver
// serves the sound library's RPC commands and frame packets, keeps its voices on the 48 hardware voices,
// plays tone libraries, streams and the effects unit, mixes 48 kHz stereo every 5 ms and writes the device
// status after each packet.
#pragma once

namespace platform::iop {

// Start functions of the three modules (registered with the loader under their file names). The driver
// takes HEAPSIZE KiB of IOP heap (its argument block: "RETAIL=1;HEAPSIZE=448;"), and needs the other two.
int SoundLibraryModuleStart(int argLength, const char* args);
int MidiModuleStart(int argLength, const char* args);
int SoundDriverModuleStart(int argLength, const char* args);

// The IOP reboot: the driver is gone, with its voices, libraries, streams and mix clock.
void ResetSoundDriver();

}  // namespace platform::iop
