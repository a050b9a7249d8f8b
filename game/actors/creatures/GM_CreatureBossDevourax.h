// The boss Devourax's creature, the last one.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureBossDevourax : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x20000000ull;

  explicit gmCreatureBossDevourax(const dbObject* object);
};
