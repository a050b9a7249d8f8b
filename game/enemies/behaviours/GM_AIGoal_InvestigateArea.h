// The search round the last heard sound: the creature walks to points 8.4 to 15.6 from where it heard the
// sound and searches at each. It never finishes: the creature's decision logic ends the search.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmAIGoal_InvestigateArea : public gmAIMovementGoal {
 public:
  static constexpr float c_searchRadius = 12.0f;
  static constexpr float c_searchSpread = 0.3f;
  // Points within this of the goal's next position are refused.
  static constexpr float c_nearNextPosition = 6.0f;

  explicit gmAIGoal_InvestigateArea(gmCreatureAI* creature) : gmAIMovementGoal(creature) {}

  void Initialise(const gmAIGoalParameters* parameters) override;
  bool FindNextPosition(mlVector3D& position) override;
  void ExtendPlan(gmAIAction* move) override;

  const mlVector3D& GetCentre() const { return m_centre; }

 private:
  mlVector3D m_centre = mlVector3DZero;
};
