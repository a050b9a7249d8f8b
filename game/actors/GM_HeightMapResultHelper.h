// What a ground-height query found under a point: the ground's height, whether the collision scene had
// ground there, the ground surface's flags and normal, and the moving object whose surface it is.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class plCollisionSceneDynamic_Object;

class gmHeightMapResultHelper {
 public:
  // The point's own height when no ground was found.
  float groundHeight = 0.0f;
  bool found = false;
  // The ground material's attribute flags; 0 when the ground came from a collision entity.
  unsigned int surfaceFlags = 0;
  mlVector3D groundNormal = mlVector3D(0.0f, 0.0f, 1.0f);
  // The moving collision object the ground belongs to (surfaces flagged 0x8000000); null otherwise.
  plCollisionSceneDynamic_Object* movingObject = nullptr;
};
