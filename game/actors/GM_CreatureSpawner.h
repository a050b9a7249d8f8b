// A spawner that brings its list of creatures into the level in turn.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureSpawner : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x40ull;

  explicit gmCreatureSpawner(const dbObject* object);
};
