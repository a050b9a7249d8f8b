// The fixed numbers by which data files and code name sounds: 0 "None", 1 to 482 the sounds, 483 "Max".
#pragma once

enum gmSoundID : int {
#define X(name) gmSoundID_##name,
#include "sound/game/GM_SoundIDList.h"
#undef X
};

constexpr int gmSoundID_Count = gmSoundID_Max + 1;
