// The program's sound start-up over the sound driver, frame bracket, demo and shut-down (AU_GameSound.h
// calls them where the platform has the driver).
#pragma once

// Loads "libsd.irx", "modmidi.irx" and "warblix3.irx" with a 448 KiB heap, starts the game sound system at
// the target frame rate with listener 0, and prints the driver's version and the tones of
// "sound/english/Test.tlb".
void auGameSoundDriver_Startup();
// The sound system's frame bracket once it has started, with its update at the end; nothing before.
void auGameSoundDriver_BeginFrame();
void auGameSoundDriver_EndFrame();
// The first tone of the test bank on a 3-D voice circling listener 0 once every 4 seconds for the first
// three fifths of `seconds`, then on an immediate voice swept from behind on the left round to behind on
// the right. Each frame lasts two display refreshes: the demo waits for them at poll points.
void auGameSoundDriver_Demo(float seconds);
// Destroys listener 0 and shuts the sound system down, closing "sounde.zip"; the device stays, as in the
// game.
void auGameSoundDriver_Shutdown();
