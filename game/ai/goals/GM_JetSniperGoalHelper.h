// The small second base of the jet sniper's and jet laser's goals and of the sniper's scan action: the
// owning goal's state word, the jet sniper creature, the two height-correcting point functions and the
// on-ground test (the airborne flag clear).
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class gmAIAction;
class gmCreatureAI;
class gmCreatureJetSniper;
class utPathResult;

class gmJetSniperGoalHelper {
 public:
  explicit gmJetSniperGoalHelper(gmCreatureAI* creature) : creature(creature) {}

  // x and y of p; z the ground below p plus the larger of height and minHeight, or height without ground.
  mlVector3D PositionWithCorrectedAltitude(const mlVector3D& p, float height, float minHeight) const;
  // x and y of p; z the larger of minZ and the ground plus heightAboveGround, or minZ without ground.
  mlVector3D PositionWithCorrectedZ(const mlVector3D& p, float minZ, float heightAboveGround) const;
  bool IsOnGround() const;
  // The creature as the jet sniper it is; null for any other.
  gmCreatureJetSniper* Sniper() const;

  // The flights the goals plan: an aircraft flight along the path with fly-aircraft command `command`, which
  // with `stopAtEnd` brakes to a stop at its end, and a landing along it.
  static gmAIAction* FlyAircraft(gmCreatureAI* owner, utPathResult* path, int command, bool stopAtEnd);
  static gmAIAction* Land(gmCreatureAI* owner, utPathResult* path);

  // The shared generator's fraction (0 to 1 inclusive), a random angle in [-pi, pi) and the horizontal
  // direction (sin a, cos a, 0) of one.
  static float RandomFraction();
  static float RandomAngle();
  static mlVector3D RandomHorizontalDirection();

  std::int32_t state = 0;
  gmCreatureAI* creature;
};
