#include "game/weapons/GM_DirtImpactAttachment.h"

gmScheduledObject* gmDirtImpactAttachment::CreationMethod() {
  return new gmDirtImpactAttachment;
}
