// Hands the sound system the calls of the sound layer's sub-systems: bits 1 (the sound list), 2 (the
// one-shot player), 4 (the sound zones), 8 (the looping player), 16 (the music), 32 (the level's sound
// database), 128 (the engine-sound data) and 512 (the ambience), and the hooks they serve (pausing voices,
// the sound level and its first batch, the effects mute, the zones' volumes and effects, the music's pauses
// and disc access, the ambience's master volume). The program calls it once before the sound system starts.
#pragma once

void gmSoundSubSystems_Register();
