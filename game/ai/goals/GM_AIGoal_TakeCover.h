// Taking cover: the goal heads for the cover point the creature's cover opportunity has chosen and attacks
// from it; it is finished once no free point is offered while its plan is empty.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmCoverPoint;

class gmAIGoal_TakeCover : public gmAIMovementGoal {
 public:
  explicit gmAIGoal_TakeCover(gmCreatureAI* creature) : gmAIMovementGoal(creature) {}

  void Initialise(const gmAIGoalParameters* params) override;
  bool Finished() override { return m_finished; }
  bool CanExtendCurrentPlan() override;
  bool FindNextPosition(mlVector3D& position) override;
  // The move and then the attack from cover, while the point is still free; else the move is given back.
  void ExtendPlan(gmAIAction* action) override;

  gmCoverPoint* GetCoverPoint() const { return m_coverPoint; }

 private:
  gmCoverPoint* m_coverPoint = nullptr;
  bool m_finished = false;
};
