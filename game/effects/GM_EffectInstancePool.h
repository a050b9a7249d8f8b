// The instance pool of an effect whose instances carry parameters of type P.
#pragma once
#include "game/effects/GM_EffectInstancePoolBase.h"

template <typename P>
class gmEffectInstancePool : public gmEffectInstancePoolBase {
 public:
  gmEffectInstancePool(int count, const gmDataDrivenEffectArchive::Effect* effect)
      : gmEffectInstancePoolBase(count, effect) {}
};
