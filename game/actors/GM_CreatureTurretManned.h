// A manned turret.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureTurretManned : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x100000000ull;

  explicit gmCreatureTurretManned(const dbObject* object);
};
