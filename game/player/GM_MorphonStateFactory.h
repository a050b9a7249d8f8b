// The movement states that are built, by index: the robot on foot (Idle, Walk, Run, Jump, DoubleJump, Fall,
// Skid) and the stand-ins that hand melee and look back to Idle. The others stay empty stand-ins.
#pragma once
#include "game/player/GM_MorphonState.h"

#include <memory>

class gmMorphonStateFactory {
 public:
  // Null for an index whose state is not built.
  static std::unique_ptr<gmMorphonState> Make(int index, gmMorphonData& data);
};
