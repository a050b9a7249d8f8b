// One active dynamic object as the dynamic scene's candidate search sees it: the centre and diagonal of its
// x-y extents and the occupancy mask columns and rows it touches.
#pragma once

class plCollisionSceneDynamic_Object;

class plCollisionSceneDynamic_CullData {
 public:
  float centreX = 0.0f;
  float centreY = 0.0f;
  // The whole diagonal of the x-y extents.
  float reach = 0.0f;
  plCollisionSceneDynamic_Object* object = nullptr;
  unsigned int columnMask = 0;
  unsigned int rowMask = 0;
};
