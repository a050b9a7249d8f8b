// The heavy cloned soldier.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureHeavyGrunt : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x1000ull;

  explicit gmCreatureHeavyGrunt(const dbObject* object);
};
