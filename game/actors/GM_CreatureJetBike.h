// The jet bike.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureJetBike : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x400000000ull;

  explicit gmCreatureJetBike(const dbObject* object);
};
