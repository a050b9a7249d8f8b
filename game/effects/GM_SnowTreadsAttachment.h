// The level's first layer of tyre treads on soft ground.
#pragma once
#include "game/effects/GM_FootstepAttachment.h"

class gmSnowTreadsAttachment : public gmFootstepAttachment {
 public:
  gmSnowTreadsAttachment() : gmFootstepAttachment(&CreationMethod, "gmSnowTreadsAttachment") {}
  static gmScheduledObject* CreationMethod();
};
