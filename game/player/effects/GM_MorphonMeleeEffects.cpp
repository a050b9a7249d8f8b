/*
 * Frees a record's three effects; the full type is included so their destructors run.
 */
#include "game/player/effects/GM_MorphonMeleeEffects.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

gmMorphonMeleeEffects::~gmMorphonMeleeEffects() {
  delete enhance;
  delete swing;
  delete impact;
  enhance = swing = impact = nullptr;
}
