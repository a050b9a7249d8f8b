/*
 * Keeps the creature moving round its opponent by turning one random arc step at a time into a
 * move. FindNextPosition works from the knowledge model's last known position, not the opponent's
 * real one, and GetMoveAction wraps the resulting path together with MovementTarget. The sign in
 * m_direction outlasts each step, so a reversal holds until the next one.
 */
#include "game/ai/goals/GM_AIGoal_CircleOpponent.h"

#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_RandomPositionOnArc.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "sound/game/GM_SoundRandom.h"

namespace gmAIGoal_CircleOpponentImpl {
constexpr int c_waitIdleType = 2;
}  // namespace gmAIGoal_CircleOpponentImpl

gmAIGoal_CircleOpponent::gmAIGoal_CircleOpponent(gmCreatureAI* creature) : gmAIMovementGoal(creature) {
  // Draws below 32768 give -1 and the rest give 1: 32767 * 2 / 65536 is 0, while 32768 * 2 / 65536
  // is 1.
  m_direction = gmSoundRandom::Draw() * 2u / 65536u == 0 ? -1.0f : 1.0f;
}

gmPositionable* gmAIGoal_CircleOpponent::MovementTarget() {
  m_lastKnownPlayerPosition.SetKnowledgeModel(m_owner->GetKnowledgeModel());
  return &m_lastKnownPlayerPosition;
}

bool gmAIGoal_CircleOpponent::CanExtendCurrentPlan() {
  return m_owner->GetPlanSize() < 2;
}

gmAIAction* gmAIGoal_CircleOpponent::GetMoveAction(utPathResult* path) {
  return gmAction_MoveToLocation::GetAction(m_owner, path, MovementTarget(), 2);
}

mlVector3D gmAIGoal_CircleOpponent::GetRandomPositionOnArc(const mlVector3D& centre, const mlVector3D& offset,
                                                           mlVector2D angleRange, float lengthVariation,
                                                           bool keepCentreHeight) {
  return gmRandomPositionOnArc(m_owner, centre, offset, angleRange, lengthVariation, keepCentreHeight);
}

bool gmAIGoal_CircleOpponent::FindNextPosition(mlVector3D& position) {
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const mlVector3D opponent = knows->m_lastKnownPosition;
  // Points from the creature through the opponent: at (0,0) with the opponent at (10,0) and an
  // ideal distance of 20, the offset is (20,0) and the arc is measured from (30,0).
  mlVector3D offset = opponent - m_owner->GetPosition();
  offset.NormaliseSafe();
  offset = offset * knows->IdealDistanceFromEnemy();
  if (Uniform(0.0f, 1.0f) > c_reverseAbove) m_direction = -m_direction;
  const mlVector2D range(c_stepShortest * m_direction, c_stepLongest * m_direction);
  position = GetRandomPositionOnArc(opponent, offset, range, 0.0f, false);
  if (const gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(position)) sector->Capture(position);
  // A move of 5 gives 25 and is refused, one of 7 gives 49 and passes. On refusal position already
  // holds the refused point, so a caller must heed the false.
  if ((m_nextPosition - position).MagnitudeSquared() > c_shortestMoveSquared) return true;
  if (CanExtendCurrentPlan()) {
    Uniform(c_wait, c_wait);  // the draw is made; the wait is always 2 seconds
    m_owner->AddToPlan(
        gmAction_Wait::GetAction(m_owner, c_wait, gmAIGoal_CircleOpponentImpl::c_waitIdleType, nullptr, 0));
  }
  return false;
}
