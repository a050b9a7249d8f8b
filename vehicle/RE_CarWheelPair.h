// One axle of a car's handling data: the left wheel's mount (the right one mirrors it), the tyre, the
// suspension and what the precalculations derive from them.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class carWheelPair {
 public:
  mlVector3D offset{0.0f, 0.0f, 0.0f};
  float radius = 0.0f;
  float inverseRadius = 0.0f;
  float width = 0.0f;
  mlVector3D contactPoint{0.0f, 0.0f, 0.0f};
  float inverseEffectiveMass = 0.0f;
  float springStiffness = 0.0f;
  float compressionDamping = 0.0f;
  float reboundDamping = 0.0f;
  float springUpperLimit = 0.0f;
  float springLowerLimit = 0.0f;
  float staticSpringLoad = 0.0f;
  float rollBarStiffness = 0.0f;
  float suspensionAdjustment = 0.0f;
  float frictionCoef = 0.0f;
  float frictionCoefLateral = 0.0f;
  float longitudinalStiffness = 1.0f;
  float lateralStiffness = 1.0f;
  float camber = 0.0f;
  float toeIn = 0.0f;
  float staticWheelLoad = 0.0f;
  float pitchTransferFactor = 0.0f;
  float rollTransferFactor = 0.0f;
  float loadShare = 0.0f;
  mlVector3D axleEffectiveMasses{0.0f, 0.0f, 0.0f};
  float rollCentreHeight = 0.0f;
  float rotationalInertia = 1.24f;
};
