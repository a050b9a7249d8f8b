// The jet bike's attack: charges past the opponent (refreshed to the player's true position). Each charge runs
// from where the bike will be along a straight line that passes the opponent `c_passSide` to the bike's left,
// the side of its left gun, out to a point `c_runOut` beyond it (a shorter run-out when that point is off the
// navigation map, the opponent's own place when every one is); there the bike turns for the next charge. Every
// `c_fireInterval` seconds each gun whose line of fire passes within `c_aimReach` of the opponent (flat,
// heights apart), ahead of its muzzle, fires when it is ready. It never finishes by itself: the bike's
// decisions end it.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmActorJetBike;

class gmAIGoal_JetBikeAttack : public gmAIMovementGoal {
 public:
  static constexpr float c_fireInterval = 0.125f;
  // How far beyond the opponent a charge runs out: short, so that the bike turns for its next pass close by the
  // opponent, where it stays awake (bikes are suspended some 30 away).
  static constexpr float c_runOut = 12.0f;
  // How far to the bike's left a charge passes the opponent: the left gun's place beside the centre line.
  static constexpr float c_passSide = 2.7f;
  // How near the opponent a gun's line of fire must pass for the gun to fire.
  static constexpr float c_aimReach = 1.0f;

  explicit gmAIGoal_JetBikeAttack(gmCreatureAI* creature) : gmAIMovementGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* parameters) override;
  void Reset() override;
  bool Finished() override { return false; }
  bool FindNextPosition(mlVector3D& position) override;

  float GetFireTimer() const { return m_fireTimer; }
  // Where a charge from `from` past `opponent` aims, run-out `runOut` beyond it (heights those of `opponent`).
  static mlVector3D ChargeEnd(const mlVector3D& from, const mlVector3D& opponent, float runOut);
  // Whether gun `weapon` of `body` has `opponent` in its line of fire.
  static bool GunBears(const gmActorJetBike& body, int weapon, const mlVector3D& opponent);

 private:
  float m_fireTimer = 0.0f;
};
