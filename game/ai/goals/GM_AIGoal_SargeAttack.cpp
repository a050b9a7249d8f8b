/*
 * Drives a ranged fight as a small state machine that plans its own actions and never calls the
 * base goal's Update. The opening queues a burst and, if there is room, a roll; waiting lasts
 * until the plan is empty; repositioning then runs on each update, renewing the move and now and
 * then breaking it off for a shield. Hits are counted in every state, and the two counters are
 * cleared together when a shield is planned. MoveToLocation either starts a path or redirects the
 * move under way.
 */
#include "game/ai/goals/GM_AIGoal_SargeAttack.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/actions/GM_Action_AttackLoop.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/actions/GM_Action_SargeTumbleRoll.h"
#include "game/ai/actions/GM_Action_Shield.h"
#include "game/ai/actions/GM_Action_ShuffleToLocation.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_SargeGoalRoutines.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"

#include <algorithm>
#include <cmath>

using R = gmSargeGoalRoutines;

gmAIGoal_SargeAttack::gmAIGoal_SargeAttack(gmCreatureAI* creature)
    : gmAIMovementGoal(creature), m_aimTarget(creature->GetKnowledgeModel()) {}

void gmAIGoal_SargeAttack::Initialise(const gmAIGoalParameters* params) {
  // The aim target is handed to move actions by address, so it must follow the owner's present
  // knowledge model.
  m_aimTarget.SetKnowledgeModel(m_owner->GetKnowledgeModel());
  m_state = State_Opening;
  gmAIMovementGoal::Initialise(params);
}

void gmAIGoal_SargeAttack::Reset() {
  m_state = State_Opening;
  gmAIMovementGoal::Reset();
}

void gmAIGoal_SargeAttack::AddBurst() {
  m_owner->AddToPlan(gmAction_AttackLoop::GetAction(m_owner, c_burstTime, c_noRangeLimit, c_burstAttack));
}

void gmAIGoal_SargeAttack::Update(float) {
  R::CountHits(m_owner, m_lowHits, m_highHits);
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  switch (m_state) {
    case State_Opening: {
      // Closer than 50 the opening is skipped, and repositioning starts with the next update.
      if (knows->m_distanceToEnemySq < c_noOpeningWithinSquared) {
        m_state = State_Repositioning;
        break;
      }
      AddBurst();
      const float distance = 15.0f + 10.0f * R::Fraction();
      const bool side = R::Fraction() <= 0.5f;
      // The roll is queued behind the burst. If it is refused the burst stands alone, and waiting
      // ends when that is done.
      AddRollToPlanIfPossible(distance, side);
      CancelAnyPathfinding();
      m_state = State_Waiting;
      break;
    }
    case State_Waiting:
      if (m_owner->GetPlanSize() == 0) {
        // Reset puts the state back to State_Opening, so the next state must be set after it; the
        // other order would replay the opening.
        Reset();
        m_state = State_Repositioning;
      }
      break;
    case State_Repositioning: {
      mlVector3D point;
      // A new point is drawn on every update, but with refresh false a move under way takes it
      // only when approaching its destination.
      if (FindCombatPosition(point)) MoveToLocation(point, false);
      // With the enemy off the map the plan becomes a burst, and the waiting state keeps
      // repositioning from adding to it until the plan is empty.
      if (gmPathfinderManager::OnMap(R::EnemyPosition(m_owner), 0) == nullptr) {
        Reset();
        AddBurst();
        CancelAnyPathfinding();
        m_state = State_Waiting;
        break;
      }
      // The threshold is drawn afresh on each update, so five high hits may or may not be enough,
      // while nine always reach it. Past it, the shield still comes only on half of the draws.
      const int threshold = 5 + R::Below(5);
      bool shield = m_highHits >= threshold && R::Fraction() < 0.5f;
      if (!shield) shield = m_lowHits >= 2 && R::Fraction() < 0.5f;
      if (shield) {
        m_lowHits = 0;
        m_highHits = 0;
        // Clearing the plan first puts the shield at its front instead of behind the running move.
        ClearPlanAndStopMoving(false);
        m_owner->AddToPlan(gmAction_Shield::GetAction(m_owner, c_shieldTime, 0.0f, knows->GetEnemyInterest()));
      }
      break;
    }
    // The state is -1 until Initialise or Reset, and an update before then only counts hits.
    default:
      break;
  }
}

// Takes a point 40 from the enemy, turned to either side of the line to the sergeant, and hands it
// to the nearest sector's Capture. Without a sector it returns false and leaves out untouched.
bool gmAIGoal_SargeAttack::FindCombatPosition(mlVector3D& out) {
  const mlVector3D enemy = R::EnemyPosition(m_owner);
  mlVector3D u = m_owner->GetPosition() - enemy;
  u.NormaliseSafe();
  mlVector3D candidate = NextRandomPositionFromArc2(enemy, u * c_combatDistance, c_combatDistance, c_maxArcAngle, 0.0f,
                                                    true, mlVector2D(c_smallerGap, c_largerGap));
  const gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(candidate);
  if (sector == nullptr) return false;
  sector->Capture(candidate);
  out = candidate;
  return true;
}

mlVector3D gmAIGoal_SargeAttack::NextRandomPositionFromArc2(const mlVector3D& centre, const mlVector3D& arc,
                                                            float radius, float maxAngle, float jitter,
                                                            bool keepCentreHeight, const mlVector2D& gaps) {
  // Gaps are distances along the circle, turned into angles here. At radius 40 the circumference
  // is about 251, so gaps of 7 and 30 give 0.175 and 0.75 radians, just under the 0.785 cap. The
  // floor of 1 keeps a zero radius from dividing by zero.
  const float circumference = std::max(mlTwoPi * radius, 1.0f);
  const float larger = std::max(gaps.x, gaps.y);
  const float smaller = std::min(gaps.x, gaps.y);
  const float largest = std::min(mlTwoPi * larger / circumference, maxAngle);
  const float smallest = std::max(mlTwoPi * smaller / circumference, 0.0f);
  // A jitter of 0 leaves the arc's length as it is; 0.1 would scale it by 0.9 to 1.1.
  const mlVector3D scaled = arc * (1.0f + (-jitter + 2.0f * jitter * R::Fraction()));
  float angle = smallest + R::Fraction() * (largest - smallest);
  if (R::Below(2) != 0) angle = -angle;
  mlVector3D p = centre + mlQuaternion(mlAxis::Z, angle).TransformVector(scaled);
  p.z = keepCentreHeight ? centre.z : m_owner->GetPosition().z;
  return p;
}

void gmAIGoal_SargeAttack::MoveToLocation(const mlVector3D& target, bool refresh) {
  // Two queued actions are enough; more moves would pile up behind them.
  if (m_owner->GetPlanSize() >= 2) return;
  gmActorSimple* body = R::Body(m_owner);
  const bool shuffle = (target - m_owner->GetPosition()).MagnitudeSquared() < c_shuffleWithinSquared && body != nullptr &&
                       body->GetShuffleCommand() != nullptr;
  const gmAIActionType wanted = shuffle ? AIACTION_SHUFFLE_TO_LOCATION : AIACTION_MOVE_TO_LOCATION;
  gmAIAction* current = m_owner->GetCurrentAction();
  if (!R::IsMoveAction(current)) {
    utPathResult* path = m_pathfindHelper.DoSearchImmediate(m_nextPosition, target);
    if (path == nullptr) return;
    // The path's end is kept because the next search is given m_nextPosition again.
    m_nextPosition = path->m_endPosition;
    m_owner->AddToPlan(shuffle ? gmAction_ShuffleToLocation::GetAction(m_owner, path, &m_aimTarget, 2)
                               : gmAction_MoveToLocation::GetAction(m_owner, path, &m_aimTarget, 2));
    return;
  }
  // A move of the other kind is left to finish, since a shuffle cannot be turned into a run by
  // changing its destination.
  if (current->GetType() != wanted) return;
  auto* move = dynamic_cast<gmAction_MoveToLocationBase*>(current);
  if (move == nullptr) return;
  const bool far = (move->GetDestination() - target).MagnitudeSquared() > c_newDestinationSquared;
  if ((refresh && far) || move->IsApproachingDestination()) move->SetNewDestination(target);
}

void gmAIGoal_SargeAttack::AddRollToPlanIfPossible(float distance, bool side) {
  const mlVector3D here = m_owner->GetPosition();
  const mlVector3D enemy = R::EnemyPosition(m_owner);
  // The cross product with the vertical is level and at right angles to the enemy: with the enemy
  // along positive x, side true rolls towards positive y and false towards negative y.
  mlVector3D across = mlVectorCross(mlVector3D(0.0f, 0.0f, 1.0f), enemy - here);
  across.NormaliseSafe();
  if (!side) across = across * -1.0f;
  mlVector3D end = here + across * distance;
  // Facing is worked out from the roll's end, not its start, so that he comes up turned to the
  // enemy.
  const mlQuaternion facing = mlLookAtConstrainedToZ(enemy - end);
  if (!R::GroundSnap(end) || !R::LineOfSight(m_owner, end)) return;
  CancelAnyPathfinding();
  m_owner->AddToPlan(gmAction_SargeTumbleRoll::GetAction(m_owner, end, facing, false, mlVector3DZero));
}
