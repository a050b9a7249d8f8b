// A warp gate between the hub and a level.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureWarpGate : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x2000000ull;

  explicit gmCreatureWarpGate(const dbObject* object);

  // The gate the player is using; null when none.
  static gmCreatureWarpGate* s_activeWarpGate;
};
