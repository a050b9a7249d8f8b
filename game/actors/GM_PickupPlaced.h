// A pickup placed in the level.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmPickupPlaced : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x800000ull;

  explicit gmPickupPlaced(const dbObject* object);
};
