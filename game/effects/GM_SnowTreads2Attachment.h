// The level's second layer of tyre treads on soft ground.
#pragma once
#include "game/effects/GM_FootstepAttachment.h"

class gmSnowTreads2Attachment : public gmFootstepAttachment {
 public:
  gmSnowTreads2Attachment() : gmFootstepAttachment(&CreationMethod, "gmSnowTreads2Attachment") {}
  static gmScheduledObject* CreationMethod();
};
