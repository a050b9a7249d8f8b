// The program's walk through the sample level until the game's level start takes it over: the level's
// sounds started as the game starts them, and listener 0 walked through its zones for a fixed time.
#pragma once

// The sample level's directory on the disc.
inline constexpr const char* kSoundLevelWalkDirectory = "Levels/Sample/";

// Starts the level's sound sub-systems, reads the sample level's sound level, database and music style,
// walks listener 0 from the open ground into the "Hall", the "Room", back out and through the bunker for
// `seconds` (two display refreshes a frame), with the music's layers rising and falling and a change of
// track, then shuts the level's sounds down again. Needs the sound system started over the driver; prints
// one line per zone the listener enters.
void auSoundLevelWalk(float seconds);
