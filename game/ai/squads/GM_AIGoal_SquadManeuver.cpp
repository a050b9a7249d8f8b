/*
 * Lays a squad member's whole plan at once: Initialise asks the derived class for point after
 * point, queues a move to each and puts the attack last. The two helpers serve the derived
 * classes' CalculateManeuverPoint, first to get a direction and distance, then to bring the chosen
 * offset onto the map.
 */
#include "game/ai/squads/GM_AIGoal_SquadManeuver.h"

#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"

#include <cmath>

namespace gmAIGoal_SquadManeuverImpl {
// Compared with a squared length, so it corresponds to a distance of 1e-9.
constexpr float c_noLength = 1e-18f;
}  // namespace gmAIGoal_SquadManeuverImpl

void gmAIGoal_SquadManeuver::Initialise(const gmAIGoalParameters* params) {
  m_subject = params != nullptr ? params->subject : nullptr;
  // There is no upper bound here: the loop ends when CalculateManeuverPoint returns false or no
  // move action can be had, so a derived class must refuse some index.
  for (int index = 0;; ++index) {
    const mlVector3D from = m_owner->GetPosition();
    mlVector3D point;
    if (!CalculateManeuverPoint(index, from, point, params)) break;
    gmAIAction* move = gmAction_MoveToLocation::GetAction(m_owner, point, nullptr, 1);
    if (move == nullptr) break;
    m_owner->AddToPlan(move);
    // Holds only for a move that went into an empty plan; later moves wait their turn.
    if (m_owner->GetPlanSize() == 1) move->Update(c_firstStep);
  }
  if (gmAIAction* attack = GetAttackAction()) m_owner->AddToPlan(attack);
}

bool gmAIGoal_SquadManeuver::Finished() {
  return m_owner->GetPlanSize() == 0;
}

float gmAIGoal_SquadManeuver::FindUnitVectorTowardsPoint(const mlVector3D& from, mlVector3D& point) const {
  const mlVector3D d = point - from;
  const float squared = d.MagnitudeSquared();
  if (squared <= gmAIGoal_SquadManeuverImpl::c_noLength) {
    point = mlVector3DZero;
    return 0.0f;
  }
  const float distance = std::sqrt(squared);
  point = d * (1.0f / distance);
  return distance;
}

// Takes an offset relative to `from` but hands back an absolute position. An offset of length 100
// is tried at 100, 80, 64 and so on down to about 1.4.
void gmAIGoal_SquadManeuver::AdjustOffsetStayOnMap(const mlVector3D& from, mlVector3D& offset, float tolerance) const {
  const gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance();
  for (int attempt = 0; attempt < c_attempts; ++attempt) {
    const mlVector3D p = from + offset;
    if (const gmPathfindSector* sector = gmPathfinderManager::OnMap(p, 0); sector != nullptr && pathfinder != nullptr) {
      mlVector3D snapped = p;
      pathfinder->SnapToGroundSector(p, snapped, sector);
      if (std::fabs(snapped.z - from.z) < tolerance) {
        offset = snapped;
        return;
      }
    }
    offset = offset * c_shrink;
  }
  offset = from;
}
