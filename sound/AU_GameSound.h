// The sound runs of the sample disc without the game (the tests' sound program): the IOP sound modules, the
// library's six start-up calls and a report of the driver and the test bank, the frame bracket, the front end's
// sound demo, the sample level's walk and the shut-down. The game itself starts its sound in its systems object.
#pragma once

// Loads "libsd.irx", "modmidi.irx" and the driver with a 448 KiB heap, starts the library and its device,
// opens "sounde.zip" on the driver, and prints the driver's version and the tones of the test bank. On a
// platform without the IOP's RPC calls (and so without the sound driver) the program runs silent.
void auGameSoundStartup();
// The sound demo of the start-up: a tone of the test bank circling listener 0, then swept from side to
// side, for ten seconds at two display refreshes a frame.
void auGameSoundDemo();
// The walk through the sample level: listener 0 through its sound zones for thirty seconds, with its looping
// sounds, ambience and music.
void auGameSoundLevelWalk();
void auGameSoundBeginFrame();
void auGameSoundEndFrame();
void auGameSoundShutdown();
