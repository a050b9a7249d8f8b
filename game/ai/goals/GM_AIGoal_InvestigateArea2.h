// The walk to where a sound was heard: once the goal becomes current it searches a path from where the
// creature will be to the knowledge model's last heard sound position and walks it; it is finished once
// that walk is over (or no path was found). Least form of the investigate step of the enemies' searches.
#pragma once
#include "game/ai/goals/GM_AIMovementGoal.h"

class gmAIGoal_InvestigateArea2 : public gmAIMovementGoal {
 public:
  explicit gmAIGoal_InvestigateArea2(gmCreatureAI* creature) : gmAIMovementGoal(creature) {}

  void Initialise(const gmAIGoalParameters* parameters) override;
  void Reset() override;
  void Update(float dt) override;
  bool FindNextPosition(mlVector3D& position) override;
  void OnPathfindFailed() override { m_failed = true; }
  bool Finished() override;

  const mlVector3D& GetDestination() const { return m_destination; }

 private:
  bool m_asked = false;
  bool m_failed = false;
  mlVector3D m_destination = mlVector3DZero;
};
