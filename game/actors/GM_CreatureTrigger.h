// A trigger volume of the level that fires events as players enter and leave it.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureTrigger : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x10ull;

  explicit gmCreatureTrigger(const dbObject* object);
};
