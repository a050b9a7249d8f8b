// A manned turret.
// Stand-in: an AI creature of its type bits with bodies from its actor pool; its behaviour comes with its own
// subsystem. The player's robot can take its seat: while the player controls it, its own decisions stop.
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"

class gmActorTurretManned;

class gmCreatureTurretManned : public gmCreatureAI {
 public:
  static constexpr std::uint64_t c_creatureType = 0x100000000ull;

  explicit gmCreatureTurretManned(const dbObject* object);

  // Active, with a living body, and not the player's already.
  bool IsReadyForPlayerControl() const;
  // Only a change counts: true resets its behaviour and hands it to the player, false gives it back.
  void SetPlayerControlled(bool controlled);
  bool IsPlayerControlled() const { return m_playerControlled; }
  // Its body; null while it has none.
  gmActorTurretManned* GetTurretActor() const;

  void UpdateDecisionLogic(float dt) override;

 private:
  bool m_playerControlled = false;
};
