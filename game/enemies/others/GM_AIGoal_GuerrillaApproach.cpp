/*
 * Brings the guerrilla to its enemy and breaks off for a grenade on the way. An empty plan makes
 * Update look for a path; if none can be queued, the guerrilla throws when it has a clear shot and
 * gives up the melee slot. Otherwise the timed throw in Update applies, and both kinds of throw
 * restart the same timer.
 */
#include "game/enemies/others/GM_AIGoal_GuerrillaApproach.h"

#include "game/actors/actors/GM_ActorEvenSimpler.h"
#include "game/ai/actions/GM_Action_Attack.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindHelper.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/enemies/others/GM_CreatureGuerrilla.h"

namespace gmAIGoal_GuerrillaApproachImpl {
constexpr int c_throwCount = 1;
constexpr int c_throwKind = 1;
}  // namespace gmAIGoal_GuerrillaApproachImpl

void gmAIGoal_GuerrillaApproach::MoveToSuitablePosition() {
  using namespace gmAIGoal_GuerrillaApproachImpl;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const mlVector3D position = m_owner->GetPosition();
  const mlVector3D enemy = knows->GetOpponentPosition();
  gmPathfindSector* start = gmPathfinderManager::OnMap(position, 0);
  // Only the guerrilla's own position falls back to the nearest sector; an enemy off the map is
  // handled by the second branch below.
  if (start == nullptr) start = gmPathfinderManager::ClosestSectorTo(position);
  gmPathfindSector* goal = gmPathfinderManager::OnMap(enemy, 0);
  gmPathfindHelper helper(m_owner);
  bool queued = false;
  if (start != nullptr && goal != nullptr) {
    if (utPathResult* path = helper.DoSearchImmediate(position, enemy, start, goal)) {
      m_owner->AddToPlan(gmAction_MoveToLocation::GetAction(m_owner, path, nullptr, 0));
      // Set only when a path was found, so a failed search between two known sectors also ends in
      // the fallback throw.
      queued = true;
    }
  } else if (gmPathfindSector* closest = helper.GetClosestReachableSector(position, enemy)) {
    mlVector3D point = enemy;
    closest->Capture(point);
    const float dx = point.x - position.x;
    const float dy = point.y - position.y;
    // A reachable point within 10 m is not worth walking to: an offset of (6, 8) gives exactly 100
    // and fails the test.
    if (dx * dx + dy * dy > c_retryDistance * c_retryDistance) {
      if (utPathResult* path = helper.DoSearchImmediate(position, point)) {
        m_owner->AddToPlan(gmAction_MoveToLocation::GetAction(m_owner, path, nullptr, 0));
        queued = true;
      }
    }
  }
  if (queued) return;
  // This throw ignores both the delay and the distance limits.
  if (knows->CanSeePlayer() && knows->CanShootTarget()) {
    m_owner->AddToPlan(gmAction_Attack::GetAction(m_owner, c_throwCount, c_throwKind));
    m_timer = 0.0f;
  }
  // The slot is released whether or not a grenade was thrown, as this guerrilla has no way to
  // close in.
  if (auto* guerrilla = dynamic_cast<gmCreatureGuerrilla*>(m_owner)) guerrilla->ReleaseMeleeSlot();
}

void gmAIGoal_GuerrillaApproach::Update(float dt) {
  using namespace gmAIGoal_GuerrillaApproachImpl;
  if (m_owner->GetPlanSize() == 0) MoveToSuitablePosition();
  // If the fallback above has just thrown, the timer is 0 and this return prevents a second throw
  // in the same Update.
  if (m_timer < c_attackDelay) {
    m_timer += dt;
    return;
  }
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const float d2 = knows->m_distanceToEnemySq;
  // A plan of exactly one action rules out an empty plan and one with a further action already
  // queued. Both limits are exclusive squares: 30 m gives 900 and passes, 25 m gives 625 and does
  // not.
  if (m_owner->GetPlanSize() == 1 && knows->CanSeePlayer() && knows->CanShootTarget() && d2 > c_throwInnerSquared &&
      d2 < c_throwOuterSquared && gmPathfindPositionManager::HasRoomToStopAt(m_owner, m_owner->GetPosition())) {
    if (gmActorEvenSimpler* body = m_owner->GetFullActor()) body->StopAllCommands();
    m_owner->AddToPlan(gmAction_Attack::GetAction(m_owner, c_throwCount, c_throwKind));
    m_timer = 0.0f;
  }
}
