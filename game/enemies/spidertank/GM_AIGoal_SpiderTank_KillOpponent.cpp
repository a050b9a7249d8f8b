/*
 * Plans the tank's fight: each Update keeps the newest path the base class has found, then uses
 * the distance to the enemy and the size of the owner's plan to choose between a stomp, a walk
 * followed by a shot, a lone shot, or cutting a walk short. FindNextPosition supplies the points
 * to walk to, measured from m_nextPosition, which Update moves whenever a walk is planned or ended
 * early. A search that fails raises m_pathfindFailed, and the next call then takes the fallback.
 */
#include "game/enemies/spidertank/GM_AIGoal_SpiderTank_KillOpponent.h"

#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_Attack.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_Punch.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/enemies/spidertank/GM_ActorSpiderTank.h"

gmAIGoal_SpiderTank_KillOpponent::gmAIGoal_SpiderTank_KillOpponent(gmCreatureAI* creature, float bigShotInterval)
    : gmAIMovementGoal(creature), m_bigShotInterval(bigShotInterval) {}

gmAIGoal_SpiderTank_KillOpponent::~gmAIGoal_SpiderTank_KillOpponent() {
  DropPendingPath();
}

gmActorSpiderTank* gmAIGoal_SpiderTank_KillOpponent::Tank() const {
  return dynamic_cast<gmActorSpiderTank*>(m_owner->GetActor());
}

void gmAIGoal_SpiderTank_KillOpponent::DropPendingPath() {
  if (m_pendingPath != nullptr) m_pendingPath->Release();
  m_pendingPath = nullptr;
}

void gmAIGoal_SpiderTank_KillOpponent::Update(float) {
  // A newer path replaces one not yet used, so at most one is held.
  if (utPathResult* path = NextPath()) {
    DropPendingPath();
    m_pendingPath = path;
  }
  gmActorSpiderTank* tank = Tank();
  if (tank == nullptr) return;
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const float distance = knows->m_distanceToEnemy;
  const gmAIAction* current = m_owner->GetCurrentAction();
  const bool stomping = current != nullptr && current->GetType() == AIACTION_PUNCH;
  if (stomping && distance > c_stompCancelDistance) {
    // Starting at 7.5 but cancelling only beyond 10 keeps the stomp from flickering at the edge.
    // It can be cancelled only in the first 35 per cent of the clip: with a 2 second clip, before
    // 0.7 seconds. The length test also prevents a division by zero.
    const anAnimationController* stomp = tank->GetController(gmActorSpiderTank::Anim_Stomp);
    const float length = stomp != nullptr ? stomp->GetLength() : 0.0f;
    if (stomp != nullptr && length > 0.0f && stomp->GetTime() / length < c_stompCancelFraction) {
      tank->StopAllCommands();
      m_owner->ClearPlan(false);
      return;
    }
  }
  if (!stomping && distance < c_stompDistance) {
    m_owner->ClearPlan(false);
    Reset();
    // The walk is abandoned, so the next search must start from where the tank stands, and a path
    // found from the old start is of no use.
    m_nextPosition = m_owner->GetPosition();
    DropPendingPath();
    if (auto* move = static_cast<gmMoveCommand*>(tank->GetMoveCommand()); move != nullptr && move->IsActive()) move->Stop();
    m_owner->AddToPlan(gmAction_Punch::GetAction(m_owner));
    return;
  }
  const int planned = m_owner->GetPlanSize();
  if (planned == 0) {
    if (m_pendingPath != nullptr) {
      m_owner->AddToPlan(gmAction_MoveToLocation::GetAction(m_owner, m_pendingPath, nullptr, 1));
      // The end position is read before the pointer is cleared. Clearing it without Release leaves
      // the path with the walk action, so DropPendingPath cannot release it as well.
      m_nextPosition = m_pendingPath->m_endPosition;
      m_pendingPath = nullptr;
      m_owner->AddToPlan(gmAction_Attack::GetAction(m_owner, 1, 0));
    } else if (gmScriptRoutines::TrueWithPercentage(c_loneShotPercent) && tank->CanStartBigAttack() &&
               tank->GetBigShotTimer() > m_bigShotInterval) {
      m_owner->AddToPlan(gmAction_Attack::GetAction(m_owner, 1, 0));
    }
    return;
  }
  // Two actions are the walk and the shot queued behind it, the plan that can be cut short below.
  if (planned != 2) return;
  auto* move = static_cast<gmMoveCommand*>(tank->GetMoveCommand());
  if (!tank->CanStartBigAttack() || !(tank->GetBigShotTimer() > m_bigShotInterval) || move == nullptr ||
      !move->IsActive() || move->Stopping())
    return;
  const gmPathfinderManager* paths = gmPathfinderManager::GetInstance();
  const gmPathfinderMap* map = paths != nullptr ? paths->GetMap() : nullptr;
  const mlVector3D here = m_owner->GetPosition();
  const gmPathfindSector* sector = map != nullptr ? map->GetSector3D(here, nullptr, 0) : nullptr;
  if (sector == nullptr) return;
  const float radius = gmCreatureDataManager::GetFloat(m_owner, DataElement_ApproxRadius, 1.0f);
  if (!(sector->ClosestNonPortalBoundaryDistanceSquaredXY(here) > radius * radius)) return;
  // Stops where it is: the attack that follows the walk fires from here.
  move->Stop();
  Reset();
  m_nextPosition = here;
}

bool gmAIGoal_SpiderTank_KillOpponent::Acceptable(const mlVector3D& candidate) const {
  const gmPathfindSector* sector = gmPathfinderManager::OnMap(candidate, 0);
  if (sector == nullptr) return false;
  if (sector->ClosestBoundaryDistanceXY(candidate) < c_boundaryClearance) return false;
  // 49 is 7 squared: a point less than 7 units from the search start is too short a walk.
  if ((candidate - m_nextPosition).MagnitudeSquared() < c_shortestMoveSquared) return false;
  return m_owner->PositionInsideActiveRange(candidate);
}

bool gmAIGoal_SpiderTank_KillOpponent::FindNextPosition(mlVector3D& position) {
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  if (m_pathfindFailed) {
    // The safe way: the reachable point nearest the opponent, with room round it.
    m_pathfindFailed = false;
    position = knows->GetOpponentPosition();
    const gmPathfindSector* sector = m_pathfindHelper.GetClosestReachableSector(m_nextPosition, position);
    if (sector == nullptr) return false;
    position = CaptureWithBuffer(sector, c_captureRadius, sector->GetClosestPointTo(position));
    return true;
  }
  const mlVector3D centre = knows->GetOpponentPosition();
  const float angle = knows->IdealAngleToMove();
  mlVector3D direction = m_nextPosition - centre;
  // With the search start exactly on the opponent there is no direction to normalise, so the X
  // axis stands in.
  if (!direction.NormaliseSafe()) direction = mlVectorX;
  direction = direction * c_attackRadius;
  mlVector3D candidate =
      NextRandomPositionFromArc2(centre, direction, angle, 0.0f, false, c_minJitter, c_maxJitter);
  if (Acceptable(candidate)) {
    position = candidate;
    return true;
  }
  const gmPathfinderManager* paths = gmPathfinderManager::GetInstance();
  for (int retry = 1; retry <= c_retries; ++retry) {
    candidate = NextRandomPositionFromArc2(centre, direction, angle, 0.0f, true, c_minJitter, c_maxJitter);
    // Retries 4, 5 and 6 are put on the ground before they are tested. With the first try, seven
    // candidates are tested before the search gives up.
    if (retry >= c_snapFromRetry && paths != nullptr) paths->SnapToGround(candidate, candidate);
    if (Acceptable(candidate)) {
      position = candidate;
      return true;
    }
  }
  m_pathfindFailed = true;
  return false;
}

mlVector3D CaptureWithBuffer(const gmPathfindSector* sector, float radius, mlVector3D point) {
  const mlVector3D c = sector->ApproxPosition();
  float lo = 0.0f;
  float hi = 1.0f;
  float t = 0.5f;
  for (int i = 0; i < 6; ++i) {
    const mlVector3D q = c + (point - c) * t;
    if (sector->BoundsWithXYRadius(q, radius))
      lo = t;
    else
      hi = t;
    t = 0.5f * (lo + hi);
  }
  // lo is the largest fraction that passed. If all six tests fit, it goes 0.5, 0.75 and on to
  // 63/64, so the point itself is never quite reached.
  return c + (point - c) * lo;
}
