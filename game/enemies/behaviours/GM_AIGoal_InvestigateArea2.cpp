/*
 * Chooses the fresher of two cues as the search centre, then draws two random points in turn and
 * offers the second as the destination. ChooseCentre runs at the start and again before each draw,
 * so a newer cue moves the search.
 */
#include "game/enemies/behaviours/GM_AIGoal_InvestigateArea2.h"

#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"

namespace gmAIGoal_InvestigateArea2Impl {
// No cue yet: any age of the enemy's position is newer.
constexpr float c_noLimit = 3.4e37f;
}  // namespace gmAIGoal_InvestigateArea2Impl

void gmAIGoal_InvestigateArea2::ChooseCentre() {
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  float limit = gmAIGoal_InvestigateArea2Impl::c_noLimit;
  if (knows->m_soundLoudness > 0.0f) {
    limit = knows->m_soundAge;
    m_centre = knows->LastKnownSoundPosition();
  }
  // With a sound 5 seconds old and the enemy's place known 3 seconds ago, 3 < 5 picks the enemy's
  // place. Equal ages keep the sound, and with neither cue the centre is unchanged.
  if (knows->GetAttentionLevel() >= gmKnowledgeModel::Awareness_Lost &&
      knows->GetTimeSinceLastKnewPlayerPosition() < limit)
    m_centre = knows->m_lastKnownPosition;
}

void gmAIGoal_InvestigateArea2::Initialise(const gmAIGoalParameters* parameters) {
  ChooseCentre();
  gmAIMovementGoal::Initialise(parameters);
}

bool gmAIGoal_InvestigateArea2::FindNextPosition(mlVector3D& position) {
  ChooseCentre();
  mlVector3D point = NextRandomPosition(m_centre, c_searchRadius, c_searchSpread, false);
  gmPathfindSector* sector = m_pathfindHelper.GetClosestReachableSector(m_nextPosition, point);
  if (sector == nullptr) return false;
  sector->Capture(point);
  const mlVector3D check = NextRandomPosition(point, c_searchRadius, c_searchSpread, false);
  // The destination must lie in the sector found for the first point, as reachability was checked
  // for that sector alone.
  if (!sector->Bounds(check)) return false;
  if (!((check - m_nextPosition).MagnitudeSquared() > c_nearNextPosition * c_nearNextPosition)) return false;
  position = check;
  return true;
}
