/*
 * Supplies the single point that the base class's Initialise asks for, after it has set m_subject.
 */
#include "game/ai/squads/GM_AIGoal_SquadScatterAttack.h"

#include "game/actors/GM_Positionable.h"
#include "game/ai/creature/GM_AIGoalParameters.h"

bool gmAIGoal_SquadScatterAttack::CalculateManeuverPoint(int index, const mlVector3D& from, mlVector3D& point,
                                                         const gmAIGoalParameters* params) const {
  if (index != 0 || params == nullptr || m_subject == nullptr) return false;
  mlVector3D u = m_subject->GetPosition();
  const float d = FindUnitVectorTowardsPoint(from, u);
  // Maps a share of 0 to 1 onto -1 to 1. With value1 = 1 and d = 100, share 1 gives 70 aside, 0.5
  // gives none.
  const float side = (params->value0 - 0.5f) * 2.0f * params->value1 * c_spread * d;
  mlVector3D offset = u * (c_approach * d) + mlVector3D(-u.y, u.x, 0.0f) * side;
  AdjustOffsetStayOnMap(from, offset, c_heightTolerance);
  point = offset;
  return true;
}
