// The creator of the companion ability class T: placement construction in the caller's buffer.
#pragma once
#include "game/player/abilities/GM_GizmiteCreatorBase.h"

#include <new>

template <typename T>
class gmGizmiteCreator : public gmGizmiteCreatorBase {
 public:
  gmGizmiteAbility* Create(gmMorphonActor* actor, void* buffer, unsigned int) const override {
    if (buffer == nullptr) return nullptr;
    return new (buffer) T(actor);
  }
  unsigned int AbilitySize() const override { return static_cast<unsigned int>(sizeof(T)); }
};
