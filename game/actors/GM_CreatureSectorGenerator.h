// A generator that makes creatures sector by sector.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureSectorGenerator : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x8ull;

  explicit gmCreatureSectorGenerator(const dbObject* object);
};
