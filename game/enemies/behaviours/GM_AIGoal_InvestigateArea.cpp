/*
 * Picks random points round the last heard sound and, for each accepted one, queues a move
 * followed by a search. Initialise sets the centre, FindNextPosition refreshes it and chooses the
 * point, and ExtendPlan appends the two actions in that order.
 */
#include "game/enemies/behaviours/GM_AIGoal_InvestigateArea.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_Action_Search.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"

void gmAIGoal_InvestigateArea::Initialise(const gmAIGoalParameters* parameters) {
  // The centre is set before the base class initialises, so it is already in place should that
  // step ask for a position.
  m_centre = m_owner->GetKnowledgeModel()->LastKnownSoundPosition();
  gmAIMovementGoal::Initialise(parameters);
}

bool gmAIGoal_InvestigateArea::FindNextPosition(mlVector3D& position) {
  const gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  // With no loudness left the old centre stays, so the search goes on round the same place.
  if (knows->m_soundLoudness > 0.0f) m_centre = knows->LastKnownSoundPosition();
  mlVector3D point = NextRandomPosition(m_centre, c_searchRadius, c_searchSpread, false);
  gmPathfindSector* sector = m_pathfindHelper.GetClosestReachableSector(m_owner->GetLastPlannedPosition(), point);
  if (sector == nullptr) return false;
  sector->Capture(point);
  // Written as a negated "greater than", so a point exactly 6 units away is refused, and so is a
  // NaN distance.
  if (!((point - m_nextPosition).MagnitudeSquared() > c_nearNextPosition * c_nearNextPosition)) return false;
  position = point;
  const int id = m_owner->GetInitialData() != nullptr ? m_owner->GetInitialData()->GetObjectID() : -1;
  const mlVector3D here = m_owner->GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmAIGoal_InvestigateArea %d at %.2f %.2f searches at %.2f %.2f round the sound at %.2f %.2f\n", id,
      static_cast<double>(here.x), static_cast<double>(here.y), static_cast<double>(point.x),
      static_cast<double>(point.y), static_cast<double>(m_centre.x), static_cast<double>(m_centre.y)));
  return true;
}

void gmAIGoal_InvestigateArea::ExtendPlan(gmAIAction* move) {
  m_owner->AddToPlan(move);
  m_owner->AddToPlan(gmAction_Search::GetAction(m_owner));
}
