// A generator that makes creatures when it is activated.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureGenerator : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x4ull;

  explicit gmCreatureGenerator(const dbObject* object);
};
