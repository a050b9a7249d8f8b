// The sergeant of the cloned soldiers.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureSarge : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x10000ull;

  explicit gmCreatureSarge(const dbObject* object);
};
