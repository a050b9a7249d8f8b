/*
 * Creates the dirt mark set for the scheduled-object archive.
 */
#include "game/weapons/impacts/GM_DirtImpactAttachment.h"

gmScheduledObject* gmDirtImpactAttachment::CreationMethod() {
  return new gmDirtImpactAttachment;
}
