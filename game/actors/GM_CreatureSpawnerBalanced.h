// A spawner that keeps a number of its creatures alive up to a total.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureSpawnerBalanced : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x80ull;

  explicit gmCreatureSpawnerBalanced(const dbObject* object);
};
