// A motion over its own collision helper and tuning, fired as a projectile's Setup fires it, and the
// quarter turn about z that points a shot along +y. Header-only.
#pragma once
#include "collision/PL_CollisionHelper.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

#include <cmath>
#include <numbers>

namespace tsMotion {

template <class Logic, class Attribute>
struct Flight {
  Flight() {
    logic.SetCollisionHelper(&helper);
    logic.SetLogicAttribute(&attribute);
  }
  void Fire(const mlVector3D& start = mlVector3DZero, const mlQuaternion& heading = mlQuaternionIdentity) {
    logic.Init();
    logic.SetPositionAndOrientation(start, heading);
    logic.SetActive(true);
  }
  plCollisionHelper helper;
  Attribute attribute;
  Logic logic;
};

// A quarter turn about z: forward becomes +y.
inline const mlQuaternion kFacingY(std::cos(std::numbers::pi_v<float> / 4.0f), 0.0f, 0.0f,
                                   std::sin(std::numbers::pi_v<float> / 4.0f));

}  // namespace tsMotion
