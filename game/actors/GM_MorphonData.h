// The player robot's movement data as the actors read it. Least form: the character, the creature that holds
// the robot (null while the robot waits in the pools), the world velocity and whether the robot stands on a
// dynamic object (a moving platform or bridge).
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmCreatureBase;

struct gmMorphonData {
  unsigned short characterIndex = 0;
  gmCreatureBase* creature = nullptr;
  mlVector3D worldVelocity = mlVector3DZero;
  bool onDynamicObject = false;
};
