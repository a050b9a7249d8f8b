#include "game/effects/GM_ProjectedSprite.h"

#include "game/flow/GM_CallRecord.h"

gmProjectedSprite* gmProjectedSprite_CreateStandardSpot(float size, int intensity) {
  gmCallRecord::Note("gmProjectedSprite_CreateStandardSpot");
  return new gmProjectedSprite(size, intensity);
}
