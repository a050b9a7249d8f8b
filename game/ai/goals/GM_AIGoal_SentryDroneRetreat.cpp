/*
 * Picks a place for the drone to fall back to and plans one flight, or one wait, at a time.
 * FindNextPosition prefers a free cover point, then tries random points around the enemy, and
 * queues a wait when both fail. A cover point it takes is allocated to the drone and remembered in
 * m_coverPoint, which ReleaseCoverPoint gives back on a new choice, Reset or Exit.
 */
#include "game/ai/goals/GM_AIGoal_SentryDroneRetreat.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_CoverPoint.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/enemies/others/GM_CreatureSentryDrone.h"

#include <cmath>

namespace gmAIGoal_SentryDroneRetreatImpl {

constexpr float c_pi = 3.14159265f;

}  // namespace gmAIGoal_SentryDroneRetreatImpl

// The distance shrinks by 9.375 a try: i = 1 gives 18.75 + 56.25 * 5 / 6 = 65.625, and the last
// try, i = 6, leaves just 18.75.
float gmAIGoal_SentryDroneRetreat::TryDistance(int i) {
  return c_nearestTry + c_tryRange * static_cast<float>(c_tries - 1 - i) / static_cast<float>(c_tries - 1);
}

// In degrees the ranges are -45 to 45, 210 to 240 and 120 to 150. Angles beyond 90 put the point
// across the enemy from the drone, so the later tries lead past the enemy when the drone's own
// side has no room.
void gmAIGoal_SentryDroneRetreat::TryAngles(int i, float& least, float& most) {
  if (i < 3) {
    least = -gmAIGoal_SentryDroneRetreatImpl::c_pi / 4.0f;
    most = gmAIGoal_SentryDroneRetreatImpl::c_pi / 4.0f;
  } else if (i < 5) {
    least = 7.0f * gmAIGoal_SentryDroneRetreatImpl::c_pi / 6.0f;
    most = 4.0f * gmAIGoal_SentryDroneRetreatImpl::c_pi / 3.0f;
  } else {
    least = 2.0f * gmAIGoal_SentryDroneRetreatImpl::c_pi / 3.0f;
    most = 5.0f * gmAIGoal_SentryDroneRetreatImpl::c_pi / 6.0f;
  }
}

int gmAIGoal_SentryDroneRetreat::Id() const {
  return gmCreatureBase::ObjectIdOf(m_owner);
}

void gmAIGoal_SentryDroneRetreat::Initialise(const gmAIGoalParameters* params) {
  gmAIMovementGoal::Initialise(params);
  // The pointer is dropped without a release, so a point still held has to be given up through
  // Reset or Exit first.
  m_coverPoint = nullptr;
}

// Clearing the pointer makes a second call do nothing, so Reset and Exit may follow each other.
void gmAIGoal_SentryDroneRetreat::ReleaseCoverPoint() {
  if (m_coverPoint == nullptr) return;
  m_coverPoint->Release(m_owner);
  m_coverPoint = nullptr;
}

void gmAIGoal_SentryDroneRetreat::Reset() {
  gmAIMovementGoal::Reset();
  ReleaseCoverPoint();
}

void gmAIGoal_SentryDroneRetreat::Exit() {
  ReleaseCoverPoint();
}

utPathResult* gmAIGoal_SentryDroneRetreat::NextPath() {
  return NextPathFromGroundUnder(gmCreatureSentryDrone::s_idealHeightAboveGround);
}

bool gmAIGoal_SentryDroneRetreat::CanExtendCurrentPlan() {
  // A queued wait also fills the plan, which holds off the next search until the wait is over.
  return m_owner->GetPlanSize() == 0;
}

gmAIAction* gmAIGoal_SentryDroneRetreat::GetMoveAction(utPathResult* path) {
  // The move runs the actor's current move command: the strafe command while the drone is alarmed.
  return gmAction_MoveToLocation::GetAction(m_owner, path, nullptr, 0);
}

bool gmAIGoal_SentryDroneRetreat::FindNextPosition(mlVector3D& position) {
  const float ideal = gmCreatureSentryDrone::s_idealHeightAboveGround;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  const gmAIOpportunity_Cover& cover = knows->m_coverOpportunity;
  gmCoverPoint* offered = cover.GetBestPoint();
  // Any holder makes the point count as taken, this drone included.
  if (offered != nullptr && offered->CurrentlyAllocatedTo() == nullptr) {
    position = cover.GetBestPosition() + mlVector3D(0.0f, 0.0f, ideal);
    // The old point goes back before m_coverPoint is overwritten; afterwards nothing here would
    // remember it.
    ReleaseCoverPoint();
    m_coverPoint = offered;
    m_coverPoint->Allocate(m_owner);
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmAIGoal_SentryDroneRetreat: %d takes cover at (%.1f, %.1f, %.1f)\n", Id(), static_cast<double>(position.x),
        static_cast<double>(position.y), static_cast<double>(position.z)));
    return true;
  }
  if (knows->m_distanceToEnemySq < c_retreatRangeSquared) {
    const mlVector3D me = m_owner->GetPosition();
    const mlVector3D enemy = knows->GetOpponentPosition();
    mlVector3D dir = me - enemy;
    dir.NormaliseSafe();
    const gmPathfinderManager* paths = gmPathfinderManager::GetInstance();
    // A drone exactly at its enemy's position has no line to back away along, so the tries are
    // skipped and it waits.
    if ((dir.x != 0.0f || dir.y != 0.0f || dir.z != 0.0f) && paths != nullptr) {
      for (int i = 0; i < c_tries; ++i) {
        float least = 0.0f;
        float most = 0.0f;
        TryAngles(i, least, most);
        const float angle = Uniform(least, most);
        const mlVector3D out = dir * TryDistance(i);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // Turns the offset about the vertical axis with the enemy as centre. For dir (1, 0, 0),
        // try 0 and an angle of pi/4, the offset (75, 0, 0) becomes about (53.0, 53.0, 0).
        mlVector3D candidate = enemy + mlVector3D(out.x * c - out.y * s, out.x * s + out.y * c, out.z);
        if (gmPathfinderManager::OnMap(candidate, 0) == nullptr) continue;
        mlVector3D ground;
        if (!paths->SnapToGround(candidate, ground)) continue;
        candidate = ground + mlVector3D(0.0f, 0.0f, ideal);
        // Rejects ground on a much higher or lower level than the one the drone is flying over.
        if (std::fabs(candidate.z - me.z) > c_heightTolerance) continue;
        position = candidate;
        qorPlatformOutputDebugString(qorInternal::FormatDebugString(
            "gmAIGoal_SentryDroneRetreat: %d retreats to (%.1f, %.1f, %.1f), try %d\n", Id(),
            static_cast<double>(position.x), static_cast<double>(position.y), static_cast<double>(position.z), i));
        return true;
      }
    }
  }
  m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, c_wait, 1, nullptr, 0));
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmAIGoal_SentryDroneRetreat: %d waits\n", Id()));
  return false;
}
