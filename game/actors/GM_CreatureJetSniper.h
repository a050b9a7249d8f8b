// The jet soldier: the sniper, and the laser soldier.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureJetSniper : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x40000ull;

  explicit gmCreatureJetSniper(const dbObject* object);
};
