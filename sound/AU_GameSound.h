// The program's sound start-up, frame bracket and shut-down, until the game shell takes them over: the
// IOP sound modules, the library's six start-up calls, and a report of the driver and the test bank.
#pragma once

// The platform's sound driver arrives with the IOP's RPC calls; without them the program runs silent.
#if __has_include("platform/iop/IOP_SifRpc.h")
#define AU_GAME_SOUND_AVAILABLE 1
#else
#define AU_GAME_SOUND_AVAILABLE 0
#endif

// Loads "libsd.irx", "modmidi.irx" and the driver with a 448 KiB heap, starts the library and its device,
// opens "sounde.zip" on the driver, and prints the driver's version and the tones of the test bank.
void auGameSoundStartup();
void auGameSoundBeginFrame();
void auGameSoundEndFrame();
void auGameSoundShutdown();
