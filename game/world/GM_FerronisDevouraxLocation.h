// One place of the home world the final boss attacks: a position and an orientation.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

struct gmFerronisDevouraxLocation {
  mlVector3D position = mlVector3DZero;
  mlQuaternion orientation = mlQuaternionIdentity;
};
