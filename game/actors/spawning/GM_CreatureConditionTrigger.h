// A trigger that fires when its conditions on other creatures hold.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureConditionTrigger : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x20ull;

  explicit gmCreatureConditionTrigger(const dbObject* object);
};
