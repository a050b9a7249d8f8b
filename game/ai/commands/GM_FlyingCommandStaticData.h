// The tuning records of the flying commands: one flight (its animation and how much of it plays before the
// flight sets off and before it is held, acceleration, braking, top speed, turn rate, bank, its sounds and the
// health below which it hurries), the circle strafe (its shot cycle, strafing time and the flight it strafes
// with) and formation flying (its animation, the hold, the wobble spring's factor and start extents).
#pragma once
#include "foundation/maths/ML_Vector3D.h"

struct gmFlyingCommandStaticData {
  // -1: no animation (no start gate, hold or resume).
  int anim = -1;
  float startPercent = 0.0f;
  // 0 or less: never held.
  float freezePercent = 0.0f;
  // 0: top speed at once.
  float acceleration = 0.0f;
  // 0: a stop at once; also sets the braking distance.
  float deceleration = 0.0f;
  float maxSpeed = 0.0f;
  // Radians a second; 0 or less never turns the actor.
  float turnRate = 0.0f;
  // The roll at full bank (aircraft flights only).
  float bankAngle = 0.0f;
  int startSound = 0;
  int arriveSound = 0;
  int loopSound = 0;
  // A fraction of the maximum health; below it acceleration and top speed double; 0 never.
  float boostHealthFraction = 0.0f;
};

struct gmFlyCircleStrafeAttackStaticData {
  int shootAnim = -1;
  float shotCycle = 0.5f;
  // The time within the cycle at which the weapon fires.
  float fireTime = 0.0f;
  // To the actor's left, else to its right.
  bool strafeLeft = false;
  float minStrafeTime = 2.0f;
  float maxStrafeTime = 4.0f;
  const gmFlyingCommandStaticData* flyData = nullptr;
};

struct gmFlyFormationStaticData {
  int anim = -1;
  float freezePercent = 0.0f;
  float springFactor = 0.0f;
  // Half-size per axis of the wobble spring's random start offset.
  mlVector3D offsetExtents = mlVector3DZero;
};
