// The jet bike.
// Stand-in: an AI creature of its type bits with bodies from its actor pool; its behaviour comes with its own
// subsystem.
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"

class gmCreatureJetBike : public gmCreatureAI {
 public:
  static constexpr std::uint64_t c_creatureType = 0x400000000ull;

  explicit gmCreatureJetBike(const dbObject* object);

  // Whether the creature rides this bike; nobody mounts one until the bike's seat is built.
  bool IsMountedRider(const gmCreatureBase*) const { return false; }
};
