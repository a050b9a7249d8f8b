// One piece a tower breaks into: the child of the model's pieces node it draws, and its box.
#pragma once
#include "foundation/maths/ML_OrientedBox.h"

class gxSceneNode;

struct gmFerronisTowerBit {
  int nodeIndex = -1;
  gxSceneNode* node = nullptr;
  mlxOrientedBox box;
};
