// The jet laser launched from the carrier boss: it flies out along its facing for half its distance to the
// player (at most 200), then on in legs that each end 50 short of the player on its own side, or 50 beyond
// him once it is within 50, at least 10 above him and above the ground; it keeps two legs planned, flown
// without stopping with fly-aircraft command 1, and never finishes by itself. States: 0 the first leg is still
// to be planned, 1 later legs.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"
#include "game/ai/goals/GM_JetSniperGoalHelper.h"

class gmAIGoal_JetLaserHulloxDeployment : public gmAIMovementGoal, public gmJetSniperGoalHelper {
 public:
  static constexpr float c_firstLegFraction = 0.5f;
  static constexpr float c_firstLegLongest = 200.0f;
  static constexpr float c_legShort = 50.0f;
  static constexpr float c_heightAbove = 10.0f;
  static constexpr int c_flightCommand = 1;

  explicit gmAIGoal_JetLaserHulloxDeployment(gmCreatureAI* creature);

  void Initialise(const gmAIGoalParameters* params) override;
  utPathResult* NextPath() override { return NextAircraftPath(); }
  bool CanExtendCurrentPlan() override;
  gmAIAction* GetMoveAction(utPathResult* path) override;
  bool FindNextPosition(mlVector3D& position) override;
};
