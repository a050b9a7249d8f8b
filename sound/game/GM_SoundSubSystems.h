// Hands the sound system the calls of the sound layer's sub-systems built so far: bit 1 (the sound list),
// bit 2 (the one-shot player), bit 128 (the engine-sound data) and bit 512 (the ambience), and the hooks
// they serve (pausing voices, the sound level and its first batch, the effects mute). The program calls it
// once before the sound system starts.
#pragma once

void gmSoundSubSystems_Register();
