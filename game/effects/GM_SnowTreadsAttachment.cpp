/*
 * Makes one first-layer tread object for the archive to own.
 */
#include "game/effects/GM_SnowTreadsAttachment.h"

gmScheduledObject* gmSnowTreadsAttachment::CreationMethod() {
  return new gmSnowTreadsAttachment;
}
