// The jet laser's search for the opponent it has lost: at most three legs, each a flight (not a strafe) ending 50
// beyond the opponent's last known position as seen from where its moves end, at least 15 above it and above
// the ground. It is done after three legs, after 5 s, or at once when its attention has fallen below 2.
// States: 0 searching; 1 done.
#pragma once
#include "game/ai/creature/GM_LastKnownPlayerPosition.h"
#include "game/ai/goals/GM_AIMovementGoal.h"
#include "game/ai/goals/GM_JetSniperGoalHelper.h"

#include <cstdint>

class gmAIGoal_JetLaserSearch : public gmAIMovementGoal, public gmJetSniperGoalHelper {
 public:
  enum State : int { State_Searching = 0, State_Done = 1 };
  static constexpr float c_longest = 5.0f;
  static constexpr int c_legs = 3;
  static constexpr int c_leastAttention = 2;
  static constexpr float c_beyond = 50.0f;
  static constexpr float c_heightAbove = 15.0f;

  explicit gmAIGoal_JetLaserSearch(gmCreatureAI* creature);

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override;
  bool Finished() override;
  utPathResult* NextPath() override { return NextAircraftPath(); }
  gmPositionable* MovementTarget() override;
  bool CanExtendCurrentPlan() override;
  gmAIAction* GetMoveAction(utPathResult* path) override;
  bool FindNextPosition(mlVector3D& position) override;

  float GetSearchTime() const { return searchTime; }
  int GetLegCount() const { return legCount; }

 private:
  float searchTime = 0.0f;
  std::int32_t legCount = 0;
  gmLastKnownPlayerPosition lastKnownTarget;
};
