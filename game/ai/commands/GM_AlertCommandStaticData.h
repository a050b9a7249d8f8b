// What an actor's set-up tells its alert command: the animation to play (-1 none) and a voice line (0 none).
#pragma once
#include "sound/game/GM_SoundID.h"

struct gmAlertCommandStaticData {
  int anim = -1;
  gmSoundID sound = gmSoundID_None;
};
