// Rotations as three angles about X, Y and Z, applied in that order (x first, then y, then z).
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class mlEulerAngles {
 public:
  mlEulerAngles() = default;
  constexpr mlEulerAngles(float px, float py, float pz) : x(px), y(py), z(pz) {}

  float x;
  float y;
  float z;
};

inline constexpr mlEulerAngles mlEulerAnglesZero(0.0f, 0.0f, 0.0f);

// Qz(e.z) * Qy(e.y) * Qx(e.x).
mlQuaternion mlQuaternionFromEulerAngles(const mlEulerAngles& e);
// With a gimbal-lock branch (x = 0) when the Y turn is a quarter turn.
mlEulerAngles mlEulerAnglesFromQuaternion(const mlQuaternion& q);
// (0, pitch, heading) of a unit direction: the pitch as a turn about Y, the heading about Z.
mlEulerAngles mlEulerAnglesFromDirection(const mlVector3D& d);
