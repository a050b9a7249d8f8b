// The boss Gravmaul's creature.
// Stand-in: a creature of its type bits only; its behaviour comes with its own subsystem.
#pragma once
#include "game/actors/GM_CreatureBase.h"

class gmCreatureBossGravmaul : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x10000000ull;

  explicit gmCreatureBossGravmaul(const dbObject* object);
};
