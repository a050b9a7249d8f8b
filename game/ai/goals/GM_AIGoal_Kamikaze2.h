// The heavy grunt's rush at where its opponent was last known, punching whenever it gets close, at least
// three seconds apart, and never at a player robot still recovering from an attack.
#pragma once
#include "game/ai/creature/GM_LastKnownPlayerPosition.h"
#include "game/ai/goals/GM_AIMovementGoal.h"
#include "game/flow/executor/GM_Timer.h"

class gmAIGoal_Kamikaze2 : public gmAIMovementGoal {
 public:
  static constexpr float c_punchRangeSquared = 500.0f;
  static constexpr float c_punchInterval = 3.0f;
  static constexpr float c_shortestMoveSquared = 1.0f;

  explicit gmAIGoal_Kamikaze2(gmCreatureAI* creature) : gmAIMovementGoal(creature) {}

  // The search given back and the punch timer running again from zero: the first punch waits 3 seconds.
  void Reset() override;
  gmPositionable* MovementTarget() override;
  bool CanExtendCurrentPlan() override;
  gmAIAction* GetMoveAction(utPathResult* path) override;
  bool FindNextPosition(mlVector3D& position) override;
  void ExtendPlan(gmAIAction* action) override;

  const gmTimer& GetPunchTimer() const { return m_punchTimer; }

 private:
  gmLastKnownPlayerPosition m_lastKnownPlayerPosition{nullptr};
  gmTimer m_punchTimer;
};
