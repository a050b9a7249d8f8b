// The jet bike.
// Stand-in: an AI creature of its type bits with bodies from its actor pool; its behaviour comes with its own
// subsystem. The player's robot may take it over by landing on it (SetPlayerControlled): while the player
// rides it, its own decisions stop.
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"

class gmActorJetBike;

class gmCreatureJetBike : public gmCreatureAI {
 public:
  static constexpr std::uint64_t c_creatureType = 0x400000000ull;

  explicit gmCreatureJetBike(const dbObject* object);

  // Whether the creature rides this bike; nobody mounts one until the bike's seat is built.
  bool IsMountedRider(const gmCreatureBase*) const { return false; }

  // Active, with a living body, and not the player's already.
  bool IsReadyForPlayerControl() const;
  // Only a change counts: true resets its behaviour (its riders are sent away) and hands it to the player,
  // false gives it back to its own control.
  void SetPlayerControlled(bool controlled);
  bool IsPlayerControlled() const { return m_playerControlled; }
  // Its body, or null.
  gmActorJetBike* GetJetBikeActor() const;

  void UpdateDecisionLogic(float dt) override;

 private:
  bool m_playerControlled = false;
};
