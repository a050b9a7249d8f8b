// The level's footprints in snow, left by the player robot's feet.
#pragma once
#include "game/effects/GM_FootstepAttachment.h"

class gmSnowFootstepAttachment : public gmFootstepAttachment {
 public:
  gmSnowFootstepAttachment() : gmFootstepAttachment(&CreationMethod, "gmSnowFootstepAttachment") {}
  static gmScheduledObject* CreationMethod();
};
