// The program's sound start-up over the sound driver, frame bracket and shut-down (AU_GameSound.h calls
// them where the platform has the driver).
#pragma once

// Loads "libsd.irx", "modmidi.irx" and "warblix3.irx" with a 448 KiB heap, makes the library's six
// start-up calls, and prints the driver's version and the tones of "sound/english/Test.tlb".
void auGameSoundDriver_Startup();
// Bracket a frame of the device once it has started; nothing before.
void auGameSoundDriver_BeginFrame();
void auGameSoundDriver_EndFrame();
// Closes "sounde.zip" on the driver and shuts the library down; the device stays, as in the game.
void auGameSoundDriver_Shutdown();
