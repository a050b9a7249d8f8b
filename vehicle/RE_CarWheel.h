// One wheel's data derived from its axle: mount and contact point (y negated on the right), width, toe angle
// and the camber as sine, cosine and rotation.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class carWheel {
 public:
  mlVector3D position{0.0f, 0.0f, 0.0f};
  mlVector3D contactPoint{0.0f, 0.0f, 0.0f};
  float width = 0.0f;
  float toeAngle = 0.0f;
  float sinCamber = 0.0f;
  float cosCamber = 1.0f;
  mlQuaternion camberRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
