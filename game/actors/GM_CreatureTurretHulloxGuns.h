// The guns of the boss Hullox's ship.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureTurretHulloxGuns : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x200000000ull;

  explicit gmCreatureTurretHulloxGuns(const dbObject* object);
};
