#include "game/ai/goals/GM_JetSniperGoalHelper.h"

#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/enemies/soldiers/GM_CreatureJetSniper.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"

#include <algorithm>

namespace gmJetSniperGoalHelperImpl {

bool GroundBelow(const mlVector3D& p, float& ground) {
  const gmCollisionSceneManager* scene = gmCollisionSceneManager::GetInstance();
  return scene != nullptr && scene->GetGroundHeightAtPoint(ground, p);
}

}  // namespace gmJetSniperGoalHelperImpl

mlVector3D gmJetSniperGoalHelper::PositionWithCorrectedAltitude(const mlVector3D& p, float height, float minHeight) const {
  float ground = 0.0f;
  if (gmJetSniperGoalHelperImpl::GroundBelow(p, ground)) return mlVector3D(p.x, p.y, ground + std::max(height, minHeight));
  return mlVector3D(p.x, p.y, height);
}

mlVector3D gmJetSniperGoalHelper::PositionWithCorrectedZ(const mlVector3D& p, float minZ, float heightAboveGround) const {
  float ground = 0.0f;
  if (gmJetSniperGoalHelperImpl::GroundBelow(p, ground)) return mlVector3D(p.x, p.y, std::max(minZ, ground + heightAboveGround));
  return mlVector3D(p.x, p.y, minZ);
}

bool gmJetSniperGoalHelper::IsOnGround() const {
  return !creature->IsStateFlagSet(gmCreatureAI::AISTATE_FLYING);
}

gmCreatureJetSniper* gmJetSniperGoalHelper::Sniper() const {
  return dynamic_cast<gmCreatureJetSniper*>(creature);
}

gmAIAction* gmJetSniperGoalHelper::FlyAircraft(gmCreatureAI* owner, utPathResult* path, int, bool) {
  // The flyer's move command is its fly-aircraft command 0.
  return gmAction_MoveToLocation::GetAction(owner, path, nullptr, 0);
}

gmAIAction* gmJetSniperGoalHelper::Land(gmCreatureAI* owner, utPathResult* path) {
  return gmAction_MoveToLocation::GetAction(owner, path, nullptr, 0);
}
