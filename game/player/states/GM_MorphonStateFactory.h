// The robot's thirty movement states, made by index (gmMorphonActor::State).
#pragma once
#include "game/player/states/GM_MorphonState.h"

#include <memory>

class gmMorphonStateFactory {
 public:
  // Null for an index outside 0 to 29.
  static std::unique_ptr<gmMorphonState> Make(int index, gmMorphonData& data);
};
