// The companion robot's creature, made by the creature system without a data object.
// Stand-in: a creature of its type bits only; the companion comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmSidekickCreature : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x40000000ull;

  gmSidekickCreature();
};
