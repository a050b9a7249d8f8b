/*
 * Creates the rock mark set for the scheduled-object archive.
 */
#include "game/weapons/impacts/GM_RockImpactAttachment.h"

gmScheduledObject* gmRockImpactAttachment::CreationMethod() {
  return new gmRockImpactAttachment;
}
