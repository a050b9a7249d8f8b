#include "game/player/GM_MorphonMeleeEffects.h"

#include "game/effects/GM_DataDrivenEffectInstance.h"

gmMorphonMeleeEffects::~gmMorphonMeleeEffects() {
  delete enhance;
  delete swing;
  delete impact;
  enhance = swing = impact = nullptr;
}
