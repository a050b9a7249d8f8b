// The jet bike.
// Stand-in: an AI creature of its type bits with bodies from its actor pool; its behaviour comes with its own
// subsystem. The player may take it over (SetPlayerControlled), riding its body.
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"

class gmActorJetBike;

class gmCreatureJetBike : public gmCreatureAI {
 public:
  static constexpr std::uint64_t c_creatureType = 0x400000000ull;

  explicit gmCreatureJetBike(const dbObject* object);

  // Whether the creature rides this bike; nobody mounts one until the bike's seat is built.
  bool IsMountedRider(const gmCreatureBase*) const { return false; }

  // Given to the player (true) or back to its own control; only a change is noted.
  void SetPlayerControlled(bool controlled);
  bool IsPlayerControlled() const { return m_playerControlled; }
  // Its body, or null.
  gmActorJetBike* GetJetBikeActor() const;

 private:
  bool m_playerControlled = false;
};
