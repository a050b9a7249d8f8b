// A barrier that keeps creatures out while it stands.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmTempCreatureBarrier : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x100000ull;

  explicit gmTempCreatureBarrier(const dbObject* object);
};
