// What a height query of the level's collision scene found.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/flow/collision/GM_SurfaceType.h"

class plCollisionMaterial;

class gmCollisionSceneHeightResult {
 public:
  // The start height minus the height of the point hit.
  float height = 0.0f;
  mlVector3D normal = mlVector3DZero;
  const plCollisionMaterial* material = nullptr;
  // The material's surface type.
  gmSurfaceTypeBits surfaceType = 0;
  // What was hit (the dynamic scene's object) when the surface moves (bit 0x08000000); null otherwise.
  void* entity = nullptr;
};
