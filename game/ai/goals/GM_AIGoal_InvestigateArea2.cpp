/*
 * Gives the movement goal a single destination, the last known sound position; m_asked blocks a
 * second one until Initialise or Reset clears it.
 */
#include "game/ai/goals/GM_AIGoal_InvestigateArea2.h"

#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

void gmAIGoal_InvestigateArea2::Initialise(const gmAIGoalParameters* parameters) {
  gmAIMovementGoal::Initialise(parameters);
  m_asked = false;
  m_failed = false;
}

void gmAIGoal_InvestigateArea2::Reset() {
  gmAIMovementGoal::Reset();
  m_asked = false;
  m_failed = false;
}

void gmAIGoal_InvestigateArea2::Update(float dt) {
  gmAIMovementGoal::Update(dt);
}

bool gmAIGoal_InvestigateArea2::FindNextPosition(mlVector3D& position) {
  // One walk per investigation.
  if (m_asked) return false;
  m_asked = true;
  m_destination = m_owner->GetKnowledgeModel()->LastKnownSoundPosition();
  position = m_destination;
  return true;
}

bool gmAIGoal_InvestigateArea2::Finished() {
  // An empty plan alone could also mean that the path is still being searched, so the search must
  // be idle too.
  return m_asked && !m_pathfindHelper.IsActive() && m_owner->GetPlanSize() == 0;
}
