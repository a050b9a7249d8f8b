// The boss Hullox's creature.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureBossHullox : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x80000000ull;

  explicit gmCreatureBossHullox(const dbObject* object);
};
