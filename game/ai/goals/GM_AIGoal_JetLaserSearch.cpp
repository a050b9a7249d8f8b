/*
 * Picks the flights of a search for a lost opponent and decides when it ends. Update keeps the
 * time and leaves movement to the base goal, which works through FindNextPosition for a point and
 * GetMoveAction for the flight there. They share state and legCount, and once the state is done
 * Update does nothing until Initialise starts a new search.
 */
#include "game/ai/goals/GM_AIGoal_JetLaserSearch.h"

#include "game/ai/actions/GM_Action_FlyToLocation.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

gmAIGoal_JetLaserSearch::gmAIGoal_JetLaserSearch(gmCreatureAI* creature)
    : gmAIMovementGoal(creature), gmJetSniperGoalHelper(creature), lastKnownTarget(nullptr) {}

gmPositionable* gmAIGoal_JetLaserSearch::MovementTarget() {
  lastKnownTarget.SetKnowledgeModel(m_owner->GetKnowledgeModel());
  return &lastKnownTarget;
}

void gmAIGoal_JetLaserSearch::Initialise(const gmAIGoalParameters* params) {
  state = State_Searching;
  legCount = 0;
  searchTime = 0.0f;
  gmAIMovementGoal::Initialise(params);
}

void gmAIGoal_JetLaserSearch::Reset() {
  gmAIMovementGoal::Reset();
}

void gmAIGoal_JetLaserSearch::Update(float dt) {
  if (state == State_Done) return;
  searchTime += dt;
  if (searchTime > c_longest) {
    state = State_Done;
    ClearPlanAndStopMoving(false);
    return;
  }
  gmAIMovementGoal::Update(dt);
}

bool gmAIGoal_JetLaserSearch::Finished() {
  return state == State_Done || searchTime > c_longest;
}

bool gmAIGoal_JetLaserSearch::CanExtendCurrentPlan() {
  return m_owner->GetPlanSize() == 0;
}

gmAIAction* gmAIGoal_JetLaserSearch::GetMoveAction(utPathResult* path) {
  // A leg counts when its flight is made, so a point picked without a flight uses none up.
  ++legCount;
  return gmAction_FlyToLocation::GetAction(m_owner, path, false);
}

bool gmAIGoal_JetLaserSearch::FindNextPosition(mlVector3D& position) {
  if (legCount >= c_legs || m_owner->GetKnowledgeModel()->GetAttentionLevel() < c_leastAttention) {
    state = State_Done;
    return false;
  }
  const mlVector3D target = MovementTarget()->GetPosition();
  mlVector3D d = target - m_nextPosition;
  d.z = 0.0f;
  // No horizontal direction exists straight above or below the target, so one is drawn. Otherwise,
  // with the moves ending at x 0 and the target at x 100, the point is at x 150.
  if (!d.NormaliseSafe()) d = RandomHorizontalDirection();
  position = PositionWithCorrectedZ(target + d * c_beyond, target.z + c_heightAbove, c_heightAbove);
  state = State_Searching;
  return true;
}
