// The boss Gravmaul's creature.
// Stand-in: an AI creature of its type bits with bodies from its actor pool; its behaviour comes with its own
// subsystem.
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"

class gmCreatureBossGravmaul : public gmCreatureAI {
 public:
  static constexpr std::uint64_t c_creatureType = 0x10000000ull;

  explicit gmCreatureBossGravmaul(const dbObject* object);
};
