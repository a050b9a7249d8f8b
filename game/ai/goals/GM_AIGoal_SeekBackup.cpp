/*
 * Sends the creature to its closest friend, using the movement goal for the walk itself. The
 * friend's position is read when a destination is asked for, so the finish is measured against
 * that spot and not against where the friend has gone since.
 */
#include "game/ai/goals/GM_AIGoal_SeekBackup.h"

#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

void gmAIGoal_SeekBackup::Initialise(const gmAIGoalParameters* parameters) {
  gmAIMovementGoal::Initialise(parameters);
  m_planExtended = false;
  m_finished = false;
}

void gmAIGoal_SeekBackup::Reset() {
  gmAIMovementGoal::Reset();
  m_planExtended = false;
}

bool gmAIGoal_SeekBackup::FindNextPosition(mlVector3D& out) {
  const gmCreatureAI* closest = m_owner->GetKnowledgeModel()->m_backupOpportunity.GetClosestFriend();
  if (closest == nullptr) return false;
  out = closest->GetPosition();
  return true;
}

void gmAIGoal_SeekBackup::ExtendPlan(gmAIAction* action) {
  m_planExtended = true;
  m_owner->AddToPlan(action);
}

void gmAIGoal_SeekBackup::Update(float dt) {
  gmAIMovementGoal::Update(dt);
  // Without the m_planExtended test the goal could finish before it had planned a move.
  if (m_planExtended && (m_owner->GetPosition() - m_nextPosition).MagnitudeSquared() <= c_arrivedSquared) m_finished = true;
}
