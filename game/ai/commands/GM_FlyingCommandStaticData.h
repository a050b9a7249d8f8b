// The tuning records of the flying commands: one flight (its animation, when thrust starts and when the
// animation is held, speeds, turning and banking, its sounds and the health below which it hurries), the
// circle strafe (its shooting, timing and the flight it strafes with) and formation flying.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

struct gmFlyingCommandStaticData {
  int anim = -1;
  float thrustFraction = 0.0f;
  float holdFraction = 0.0f;
  float acceleration = 0.0f;
  float deceleration = 0.0f;
  float maxSpeed = 0.0f;
  float turnRate = 0.0f;
  float bankAngle = 0.0f;
  int startSound = 0;
  int stopSound = 0;
  int loopSound = 0;
  // A fraction of the maximum health; below it the flight doubles its acceleration and speed; 0 never.
  float woundedThreshold = 0.0f;
};

struct gmFlyCircleStrafeAttackStaticData {
  int shootAnim = -1;
  float shotCycle = 0.5f;
  float fireTime = 0.0f;
  // 1 strafes to the left, 0 to the right.
  int direction = 0;
  float shortestStrafe = 2.0f;
  float longestStrafe = 4.0f;
  const gmFlyingCommandStaticData* flight = nullptr;
};

struct gmFlyFormationStaticData {
  int anim = -1;
  float value0 = 0.0f;
  float value1 = 0.0f;
  mlVector3D offset = mlVector3DZero;
};
