/*
 * Default answers for the element hooks: both let the element through, and a behaviour that does
 * not override Clone is not carried to cloned meshes.
 */
#include "graphics/scene/GX_MeshElementBehaviour.h"

gxMeshElementBehaviour* gxMeshElementBehaviour::s_defaultBehaviour = nullptr;

gxMeshElementBehaviour::~gxMeshElementBehaviour() = default;

bool gxMeshElementBehaviour::Optimise(gxMeshSurface&, gxMeshElement&, gxSceneOptimiserInfo&) {
  return true;
}

bool gxMeshElementBehaviour::Render(gxMeshSurface&, gxMeshElement&, int) {
  return true;
}

gxMeshElementBehaviour* gxMeshElementBehaviour::Clone() const {
  return nullptr;
}
