#include "game/weapons/GM_RockImpactAttachment.h"

gmScheduledObject* gmRockImpactAttachment::CreationMethod() {
  return new gmRockImpactAttachment;
}
