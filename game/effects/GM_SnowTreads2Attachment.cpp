/*
 * Makes one second-layer tread object; the method's address also serves as its lookup key.
 */
#include "game/effects/GM_SnowTreads2Attachment.h"

gmScheduledObject* gmSnowTreads2Attachment::CreationMethod() {
  return new gmSnowTreads2Attachment;
}
