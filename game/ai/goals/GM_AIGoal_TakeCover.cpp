/*
 * Plans a move to a free cover point followed by an attack from it. FindNextPosition merely
 * remembers the point without allocating it, so ExtendPlan has to check again once the move is
 * ready.
 */
#include "game/ai/goals/GM_AIGoal_TakeCover.h"

#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_AttackFromCover.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_CoverPoint.h"

void gmAIGoal_TakeCover::Initialise(const gmAIGoalParameters* params) {
  gmAIMovementGoal::Initialise(params);
  m_finished = false;
}

bool gmAIGoal_TakeCover::CanExtendCurrentPlan() {
  return m_owner->GetPlanSize() < 2;
}

bool gmAIGoal_TakeCover::FindNextPosition(mlVector3D& position) {
  const gmAIOpportunity_Cover& cover = m_owner->GetKnowledgeModel()->m_coverOpportunity;
  gmCoverPoint* best = cover.GetBestPoint();
  if (best != nullptr && best->CurrentlyAllocatedTo() == nullptr) {
    position = cover.GetBestPosition();
    m_coverPoint = best;
    return true;
  }
  // With actions still queued the goal stays open, so a planned attack is not cut short because no
  // new point is free.
  if (m_owner->GetPlanSize() == 0) m_finished = true;
  return false;
}

void gmAIGoal_TakeCover::ExtendPlan(gmAIAction* action) {
  if (m_coverPoint == nullptr || m_coverPoint->CurrentlyAllocatedTo() != nullptr) {
    // Taken by another creature since it was chosen: a new choice follows later.
    action->Release();
    return;
  }
  // The move goes in first, as the attack is to be made from the point it reaches.
  m_owner->AddToPlan(action);
  m_owner->AddToPlan(gmAction_AttackFromCover::GetAction(m_owner, m_coverPoint, m_nextPosition));
}
