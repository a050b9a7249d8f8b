// The heavy soldier's melee: it stands where it is and, with its opponent close, punches and then rests for
// twenty seconds.
#pragma once
#include "game/ai/creature/GM_LastKnownPlayerPosition.h"
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmAIGoal_Melee_HeavyGrunt : public gmAIMovementGoal {
 public:
  static constexpr float c_punchRangeSquared = 500.0f;
  static constexpr float c_rest = 20.0f;

  explicit gmAIGoal_Melee_HeavyGrunt(gmCreatureAI* creature);

  bool Interruptable() override;
  gmPositionable* MovementTarget() override;
  bool CanExtendCurrentPlan() override;
  bool DoAlternativeToMovement() override;
  gmAIAction* GetMoveAction(utPathResult* path) override;
  bool FindNextPosition(mlVector3D& position) override;
  void ExtendPlan(gmAIAction*) override {}

 private:
  gmLastKnownPlayerPosition m_lastKnownPlayerPosition{nullptr};
};
