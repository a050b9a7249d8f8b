// One entry of an actor type's animation table: the animation's name (also its state's), its playback type
// and its mix type.
#pragma once
#include "animation/AN_AnimationController.h"
#include "animation/instruments/HI_Component.h"

struct gmAnimData {
  const char* name;
  anAnimationPlaybackType playbackType;
  hiStateMixType mixType;
};
