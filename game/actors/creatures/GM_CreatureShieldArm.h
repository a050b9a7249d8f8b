// The shield-arm soldier.
// Stand-in: an AI creature of its type bits with bodies from its actor pool; its behaviour comes with its own
// subsystem.
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"

class gmCreatureShieldArm : public gmCreatureAI {
 public:
  static constexpr std::uint64_t c_creatureType = 0x20000ull;

  explicit gmCreatureShieldArm(const dbObject* object);
};
