#include "graphics/effects/GX_MeshPrimitives.h"

#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cmath>

gxSceneNode* gxxMeshPrimitives::CreateCube(float size, unsigned int) {
  auto* cube = new gxSceneNode;
  cube->SetName("Cube");
  // The sphere through the cube's corners.
  const gxBoundingVolume bounds(mlVector3D(0.0f, 0.0f, 0.0f), 0.5f * size * std::sqrt(3.0f));
  cube->SetBoundingVolume(bounds);
  cube->SetBoundingVolumeTree(bounds);
  return cube;
}
