/*
 * Supplies height correction, random directions and flight actions to the jet sniper's goals. Both
 * height functions ask the collision scene for the ground through GroundBelow and have a fallback
 * when there is none. The random helpers build on one another: a direction comes from an angle,
 * and an angle from one fraction, so each call uses a single draw of the shared generator.
 */
#include "game/ai/goals/GM_JetSniperGoalHelper.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/ai/actions/GM_Action_FlyAircraft.h"
#include "game/ai/actions/GM_Action_Land.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/enemies/soldiers/GM_CreatureJetSniper.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>

namespace gmJetSniperGoalHelperImpl {

// False without a collision scene as well as without ground; callers then treat their height as an
// absolute z.
bool GroundBelow(const mlVector3D& p, float& ground) {
  const gmCollisionSceneManager* scene = gmCollisionSceneManager::GetInstance();
  return scene != nullptr && scene->GetGroundHeightAtPoint(ground, p);
}

}  // namespace gmJetSniperGoalHelperImpl

// Both heights are measured from the ground: ground 50, height 20 and minHeight 30 give z 80.
// Without ground z is 20, and minHeight plays no part.
mlVector3D gmJetSniperGoalHelper::PositionWithCorrectedAltitude(const mlVector3D& p, float height, float minHeight) const {
  float ground = 0.0f;
  if (gmJetSniperGoalHelperImpl::GroundBelow(p, ground)) return mlVector3D(p.x, p.y, ground + std::max(height, minHeight));
  return mlVector3D(p.x, p.y, height);
}

// Here minZ is an absolute height: with minZ 100 and heightAboveGround 30, ground at 50 gives 100
// and ground at 90 gives 120.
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

gmAIAction* gmJetSniperGoalHelper::FlyAircraft(gmCreatureAI* owner, utPathResult* path, int command, bool stopAtEnd) {
  return gmAction_FlyAircraft::GetAction(owner, path, command, stopAtEnd);
}

gmAIAction* gmJetSniperGoalHelper::Land(gmCreatureAI* owner, utPathResult* path) {
  return gmAction_Land::GetAction(owner, path);
}

float gmJetSniperGoalHelper::RandomFraction() {
  return static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
}

float gmJetSniperGoalHelper::RandomAngle() {
  // The fraction can be exactly 1, which gives pi; normalising brings that end back into the
  // half-open range.
  return mlAngleNormalise(-mlPi + 2.0f * mlPi * RandomFraction());
}

mlVector3D gmJetSniperGoalHelper::RandomHorizontalDirection() {
  float sine = 0.0f;
  float cosine = 0.0f;
  mlSinCosFast(RandomAngle(), &sine, &cosine);
  // Sine goes into x and cosine into y, so angle 0 points along +y.
  return mlVector3D(sine, cosine, 0.0f);
}
