// The player robot's movement data as the actors and the cameras read it. Least form: the character, the
// creature that holds the robot (null while the robot waits in the pools), the world velocity, whether the
// robot stands on a dynamic object (a moving platform or bridge), its up vector and up orientation, its scale
// and ground-hold factors, its dash timer, the look input, the ground's up, its speed, its change of form and
// the planet flag.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class gmCreatureBase;

struct gmMorphonData {
  unsigned short characterIndex = 0;
  gmCreatureBase* creature = nullptr;
  mlVector3D worldVelocity = mlVector3DZero;
  bool onDynamicObject = false;
  // The robot's up, and the rotation that turns world up into it.
  mlVector3D upVector = mlVector3D(0.0f, 0.0f, 1.0f);
  mlQuaternion upOrientation = mlQuaternionIdentity;
  float scaleFactor = 1.0f;
  // Towards 1 while a change of form holds the camera at ground height; 0 otherwise.
  float groundHold = 0.0f;
  // Seconds of dash left.
  float dashTimer = 0.0f;
  // The camera stick as the robot's cameras look about with it: the negated horizontal and vertical axes.
  float lookHorizontal = 0.0f;
  float lookVertical = 0.0f;
  // The up of the ground under the robot, kept after each move.
  mlVector3D groundUpVector = mlVector3D(0.0f, 0.0f, 1.0f);
  // The length of the world velocity.
  float speed = 0.0f;
  // 0 to 1 while changing between robot and vehicle form; 0 otherwise.
  float transformationProgress = 0.0f;
  // Whether the level pulls towards a planet's centre.
  bool planetaryGravity = false;
};
