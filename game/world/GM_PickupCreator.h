// The creator of one pickup class: Create makes a new pickup of the class with the type.
#pragma once
#include "game/world/GM_PickupCreatorBase.h"

#include <utility>

template <class Pickup>
class gmPickupCreator : public gmPickupCreatorBase {
 public:
  gmPickupCreator(std::string waitingEffectName, std::string gotEffectName)
      : gmPickupCreatorBase("", "", "", std::move(waitingEffectName), std::move(gotEffectName)) {}
  gmPickupBase* Create(gmPickupType type) const override { return new Pickup(type); }
};
