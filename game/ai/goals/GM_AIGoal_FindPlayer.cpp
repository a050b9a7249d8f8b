/*
 * Turns a stale sighting into a series of places to search. FindNextPosition has three routes: the
 * first call after Initialise aims at the last known position, later calls try spots round it, and
 * a failed path or six refused spots lead to recovery near the creature. OnPathfindFailed sets
 * m_pathFailed and queues a wait; the next FindNextPosition reads the flag and clears it once it
 * has a position. ExtendPlan pairs each move with a search action.
 */
#include "game/ai/goals/GM_AIGoal_FindPlayer.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_Action_Search.h"
#include "game/ai/actions/GM_Action_SimpleCommand.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/squads/GM_Squad.h"

#include <algorithm>
#include <cstdio>

namespace gmAIGoal_FindPlayerImpl {
constexpr int c_idle = 1;
constexpr int c_lookIdle = 2;
}  // namespace gmAIGoal_FindPlayerImpl

gmAIGoal_FindPlayer::gmAIGoal_FindPlayer(gmCreatureAI* creature, float value)
    : gmAIMovementGoal(creature), m_value(value) {}

void gmAIGoal_FindPlayer::Initialise(const gmAIGoalParameters* params) {
  gmAIMovementGoal::Initialise(params);
  m_searchTime = 0.0f;
  m_pathFailed = false;
  m_positionsChosen = 0;
  if (m_owner->LeadsASquad() && m_owner->IsOfCreatureType(gmCreatureAI::c_sargeType)) {
    m_owner->AddToPlan(gmAction_SimpleCommand::GetAction(
        m_owner, static_cast<gmActorSimple::CommandIndex>(c_sargeSearchCommand), false));
    m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, c_wait, gmAIGoal_FindPlayerImpl::c_lookIdle, nullptr, 0));
  }
}

void gmAIGoal_FindPlayer::Update(float dt) {
  m_searchTime += dt;
  gmAIMovementGoal::Update(dt);
}

void gmAIGoal_FindPlayer::ExtendPlan(gmAIAction* action) {
  m_owner->AddToPlan(action);
  m_owner->AddToPlan(gmAction_Search::GetAction(m_owner));
}

void gmAIGoal_FindPlayer::OnPathfindFailed() {
  m_pathFailed = true;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  if (knows->m_awareness < gmKnowledgeModel::Awareness_Lost)
    m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, c_wait, gmAIGoal_FindPlayerImpl::c_idle, nullptr, 0));
  else
    m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, c_wait, gmAIGoal_FindPlayerImpl::c_lookIdle,
                                                knows->GetLastKnownPlayerPosition(), 0));
}

void gmAIGoal_FindPlayer::PullIntoReachableSector(mlVector3D& point) {
  // The reachable sector is sought from m_nextPosition; when none is found the point stays as it
  // was.
  if (gmPathfindSector* sector = m_pathfindHelper.GetClosestReachableSector(m_nextPosition, point))
    sector->Capture(point);
}

bool gmAIGoal_FindPlayer::Accepted(mlVector3D& candidate) const {
  const gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance();
  // Snapping overwrites the candidate, so the distance below is measured to the ground point.
  // Without a pathfinder every candidate fails and FindNextPosition ends in recovery.
  if (pathfinder == nullptr || !pathfinder->SnapToGround(candidate, candidate)) return false;
  return (candidate - m_owner->GetPosition()).MagnitudeSquared() >= c_nearestSpotSquared;
}

bool gmAIGoal_FindPlayer::FindNextPosition(mlVector3D& position) {
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  mlVector3D target = knows->m_lastKnownPosition;
  const mlVector3D velocity = knows->m_lastKnownVelocity;
  if (const gmSquad* squad = m_owner->GetSquad()) {
    mlVector3D offset = mlVector3DZero;
    squad->FindFormationOffset(m_owner->GetSquadIndex(), offset);
    target = target + offset;
  }
  const mlVector3D here = m_owner->GetPosition();
  // Within 20 of the target (15 away gives 225, under 400) the search centres on the creature
  // itself, so later spots spread round where it stands.
  if ((here - target).MagnitudeSquared() < c_nearLastKnownSquared) target = here;
  position = target;
  const bool first = !m_pathFailed && m_positionsChosen == 0;
  if (first) PullIntoReachableSector(position);
  bool recover = m_pathFailed;
  if (!first && !recover) {
    mlVector3D candidate = target;
    float spread = 0.0f;
    int tries = 0;
    bool accepted = Accepted(candidate);
    // The plain target was tested first, without a draw. The six arc tries then use spreads of 0,
    // 0.1, 0.2, 0.3, 0.4 and 0.5, so the clamp's upper limit is not reached.
    while (!accepted && tries < c_tries) {
      candidate = NextRandomPositionFromArc(target, velocity, std::clamp(spread, 0.0f, 1.0f), GetMinRandomOffset(),
                                            GetMaxRandomOffset());
      PullIntoReachableSector(candidate);
      ++tries;
      spread += c_spreadStep;
      accepted = Accepted(candidate);
    }
    if (accepted)
      position = candidate;
    else
      recover = true;
  }
  if (recover) {
    // The sector is the one closest to the creature, not to the target, so capturing the target
    // into it gives a short step in the target's direction.
    const gmPathfindSector* near = gmPathfinderManager::ClosestSectorTo(here);
    if (near == nullptr) {
      std::snprintf(m_diagnostic, sizeof(m_diagnostic), "Failed to find position after %d attempts", c_tries);
      // m_pathFailed is left as it was, so a failed path is recovered again on the next call.
      return false;
    }
    position = target;
    near->Capture(position);
    const float dx = position.x - here.x;
    const float dy = position.y - here.y;
    // Height is left out here, unlike in Accepted. When the step is under 4, a wait is queued and
    // the creature is sent to its starting position instead.
    if (dx * dx + dy * dy < c_nearestSpotSquared) {
      m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, c_wait, gmAIGoal_FindPlayerImpl::c_lookIdle, nullptr, 0));
      position = StartingPosition();
      if (const gmPathfindSector* home = gmPathfinderManager::ClosestSectorTo(position)) home->Capture(position);
    }
    m_pathFailed = false;
  }
  // Recoveries count too, so the direct first route is not taken again until Initialise resets the
  // count.
  ++m_positionsChosen;
  const int id = m_owner->GetInitialData() != nullptr ? m_owner->GetInitialData()->GetObjectID() : -1;
  const mlVector3D seen = knows->m_lastKnownPosition;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmAIGoal_FindPlayer %d at %.2f %.2f searches at %.2f %.2f, the player last seen at %.2f %.2f\n", id,
      static_cast<double>(here.x), static_cast<double>(here.y), static_cast<double>(position.x),
      static_cast<double>(position.y), static_cast<double>(seen.x), static_cast<double>(seen.y)));
  return true;
}
