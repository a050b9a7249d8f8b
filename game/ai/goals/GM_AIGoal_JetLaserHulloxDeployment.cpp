/*
 * Plans the flight of a creature just launched: one leg straight ahead, then leg after leg about
 * the player. FindNextPosition reads state to tell the two apart, and GetMoveAction sets it to 1
 * when it is given the path, so the first leg is worked out afresh until then.
 */
#include "game/ai/goals/GM_AIGoal_JetLaserHulloxDeployment.h"

#include "foundation/maths/ML_Quaternion.h"
#include "game/ai/actions/GM_Action_FlyAircraft.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"

#include <algorithm>
#include <cmath>

gmAIGoal_JetLaserHulloxDeployment::gmAIGoal_JetLaserHulloxDeployment(gmCreatureAI* creature)
    : gmAIMovementGoal(creature), gmJetSniperGoalHelper(creature) {}

void gmAIGoal_JetLaserHulloxDeployment::Initialise(const gmAIGoalParameters* params) {
  state = 0;
  m_owner->GetKnowledgeModel()->PlayerPositionCheat(false);
  gmAIMovementGoal::Initialise(params);
}

bool gmAIGoal_JetLaserHulloxDeployment::CanExtendCurrentPlan() {
  // Adding a leg while one is still being flown gives the flight something to run on into without
  // stopping.
  return m_owner->GetPlanSize() < 2;
}

gmAIAction* gmAIGoal_JetLaserHulloxDeployment::GetMoveAction(utPathResult* path) {
  if (state == 0) state = 1;
  return FlyAircraft(m_owner, path, c_flightCommand, false);
}

bool gmAIGoal_JetLaserHulloxDeployment::FindNextPosition(mlVector3D& position) {
  const gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0);
  // Without a player there is nothing to fly at.
  if (player == nullptr) return false;
  const mlVector3D p = player->GetPosition();
  const mlVector3D c = m_owner->GetPosition();
  const mlVector3D d = p - c;
  const float distance = std::sqrt(d * d);
  if (state == 0) {
    // A player 300 away gives a leg of 150; one 600 away gives 200, not 300.
    const float r = std::min(c_firstLegFraction * distance, c_firstLegLongest);
    const mlVector3D q = c + m_owner->GetOrientation().TransformVectorX() * r;
    position = PositionWithCorrectedZ(q, q.z, c_heightAbove);
    return true;
  }
  // From 80 away u is turned back, and the leg ends 50 before the player. From 30 away it keeps
  // pointing past him, so the leg is 30 + 50 = 80 long. At no distance a random level direction
  // serves.
  mlVector3D u = d;
  if (!u.NormaliseSafe())
    u = RandomHorizontalDirection();
  else if (distance >= c_legShort)
    u = u * -1.0f;
  const mlVector3D q = p + u * c_legShort;
  position = PositionWithCorrectedZ(q, p.z + c_heightAbove, c_heightAbove);
  return true;
}
