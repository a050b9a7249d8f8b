// What an actor type gives each of the sergeant's sword moves, shared by every actor of the type: the move's
// animations (indices into the actor's mixer), the node whose frame carries the blade, the move's timing points
// in seconds into the animation they belong to, the two ends of the blade's motion trail in that node's frame,
// whether a trail is drawn and the pool its nodes come from, the voice played at the start (0 none), the row of
// the melee damage table and the strength of the impact shake (0 or less: none).
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/GM_EffectInstancePool.h"
#include "game/effects/GM_MotionTrailParameters.h"

#include <cstdint>

struct gmMeleeSwordCommonData {
  std::int16_t swordNode = -1;
  mlVector3D trailStart = mlVector3DZero;
  mlVector3D trailEnd = mlVector3DZero;
  bool useMotionTrail = false;
  gmEffectInstancePool<gmMotionTrailParameters>* motionTrailPool = nullptr;
  int startSound = 0;
  int meleeType = 5;
  float shakeStrength = 0.0f;
};

// The leap that ends in a downward slash.
struct gmMeleeSwordJumpPublicData : gmMeleeSwordCommonData {
  int attackAnim = -1;
  int recoverAnim = -1;
  // The leap begins (the target is taken afresh), the blade starts to cut, the landing.
  float leapTime = 0.0f;
  float strikeTime = 0.0f;
  float landTime = 0.0f;
};

// A short run, then a thrust that carries the body onto the enemy.
struct gmMeleeSwordLungePublicData : gmMeleeSwordCommonData {
  int runAnim = -1;
  int thrustAnim = -1;
  int recoverAnim = -1;
  // In runAnim: the run-up ends. In thrustAnim: the pose holds until the body arrives.
  float runEndTime = 0.0f;
  float thrustHoldTime = 0.0f;
};

// A short run, then a hop along an arc that ends in a downward strike.
struct gmMeleeSwordChargePublicData : gmMeleeSwordCommonData {
  int runAnim = -1;
  int attackAnim = -1;
  int recoverAnim = -1;
  // attackAnim starts this far into itself.
  float attackStartOffset = 0.0f;
  // In runAnim: the hop begins.
  float runEndTime = 0.0f;
  // In attackAnim: frozen during the hop, the impact, the end of the forward follow-through.
  float holdTime = 0.0f;
  float strikeTime = 0.0f;
  float followThroughEndTime = 0.0f;
};

// Four strikes in one animation, with a step and a lunge forward before the last, heavy one. Times are in
// barrageAnim.
struct gmMeleeBarragePublicData : gmMeleeSwordCommonData {
  int barrageAnim = -1;
  int recoverAnim = -1;
  float strike1EndTime = 0.0f;
  float strike2EndTime = 0.0f;
  float strike3EndTime = 0.0f;
  float stepTime = 0.0f;
  float spareTime = 0.0f;
  float lungeStartTime = 0.0f;
  float lungeEndTime = 0.0f;
  float swordOnTimes[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// A quarter circle round the enemy while facing him, then a strike. Times are in flankAnim.
struct gmMeleeFlankPublicData : gmMeleeSwordCommonData {
  int flankAnim = -1;
  int recoverAnim = -1;
  float circleStartTime = 0.0f;
  float circleEndTime = 0.0f;
  float swordOnTime = 0.0f;
  float swordOffTime = 0.0f;
  bool left = true;
};
