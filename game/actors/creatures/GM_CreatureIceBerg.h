// The ice berg.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureIceBerg : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x400000ull;

  explicit gmCreatureIceBerg(const dbObject* object);
};
