// The wide search: the creature walks to points 18 to 42 from the more recent of its two cues, the last heard
// sound or the last known position of its enemy, each step checked by a second point that must stay in the
// sector. It never finishes: the creature's decision logic ends the search.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmAIGoal_InvestigateArea2 : public gmAIMovementGoal {
 public:
  static constexpr float c_searchRadius = 30.0f;
  static constexpr float c_searchSpread = 0.4f;
  // Points within this of the goal's next position are refused.
  static constexpr float c_nearNextPosition = 10.0f;

  explicit gmAIGoal_InvestigateArea2(gmCreatureAI* creature) : gmAIMovementGoal(creature) {}

  void Initialise(const gmAIGoalParameters* parameters) override;
  bool FindNextPosition(mlVector3D& position) override;

  const mlVector3D& GetCentre() const { return m_centre; }

 private:
  // The centre becomes the sound's place, or the enemy's last known one when that knowledge is the newer.
  void ChooseCentre();

  mlVector3D m_centre = mlVector3DZero;
};
