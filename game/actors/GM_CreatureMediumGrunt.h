// The medium cloned soldier with its shield; also the grenade soldier.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureMediumGrunt : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x800ull;

  explicit gmCreatureMediumGrunt(const dbObject* object);
};
