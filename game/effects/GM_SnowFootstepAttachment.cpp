/*
 * Makes one footprint object on the heap, which the archive later deletes.
 */
#include "game/effects/GM_SnowFootstepAttachment.h"

gmScheduledObject* gmSnowFootstepAttachment::CreationMethod() {
  return new gmSnowFootstepAttachment;
}
