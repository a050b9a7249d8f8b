// The jet bike's attack: it charges through the opponent (refreshed to the player's true position), aiming at a
// point `c_runOut` beyond it on the line from the bike, and while the opponent lies ahead of it (in front of its
// forward axis) both guns fire each `c_fireInterval` seconds, each when it is ready. Past the opponent it runs
// out to that point and turns for the next charge. It never finishes by itself: the bike's decisions end it.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmAIGoal_JetBikeAttack : public gmAIMovementGoal {
 public:
  static constexpr float c_fireInterval = 0.125f;
  // How far beyond the opponent a charge runs out.
  static constexpr float c_runOut = 111.8f;

  explicit gmAIGoal_JetBikeAttack(gmCreatureAI* creature) : gmAIMovementGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* parameters) override;
  void Reset() override;
  bool Finished() override { return false; }
  bool FindNextPosition(mlVector3D& position) override;

  float GetFireTimer() const { return m_fireTimer; }

 private:
  float m_fireTimer = 0.0f;
};
