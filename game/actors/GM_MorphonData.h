// The player robot's movement data as the actors read it. Least form: the character, the world velocity
// and whether the robot stands on a dynamic object (a moving platform or bridge).
#pragma once
#include "foundation/maths/ML_Vector3D.h"

struct gmMorphonData {
  unsigned short characterIndex = 0;
  mlVector3D worldVelocity = mlVector3DZero;
  bool onDynamicObject = false;
};
