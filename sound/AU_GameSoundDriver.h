// The program's sound start-up over the sound driver, frame bracket, demo and shut-down (AU_GameSound.h
// calls them where the platform has the driver).
#pragma once

// Loads "libsd.irx", "modmidi.irx" and "warblix3.irx" with a 448 KiB heap, starts the game sound system at
// the target frame rate with its sound list and one-shot player and listener 0, and prints the driver's version and the
// tones of "sound/english/Test.tlb".
void auGameSoundDriver_Startup();
// The sound system's frame bracket once it has started, with its update at the end; nothing before.
void auGameSoundDriver_BeginFrame();
void auGameSoundDriver_EndFrame();
// The front end's sounds for `seconds`: "userinterface/" loaded as the front end loads it, "UI_Scroll" every
// half second, "Boom_Near" once a second a quarter turn further round listener 0 (on its left at 1 s, on its
// right at 3 s), and the stream "Title" once. Each frame lasts two display refreshes: the demo waits for them
// at poll points. Without those sounds in "soundlst.txt" it only says so.
void auGameSoundDriver_Demo(float seconds);
// Destroys listener 0 and shuts the sound system down, closing "sounde.zip"; the device stays, as in the
// game.
void auGameSoundDriver_Shutdown();
