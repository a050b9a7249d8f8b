/*
 * Swaps a mesh surface's element behaviour for a selective translucent one and deletes the old
 * one; a mesh that already has this kind keeps the object it has.
 */
#include "game/render/GM_SelectiveTranslucentElementBehaviour.h"

#include "graphics/scene/GX_MeshSurface.h"

void gmSelectiveTranslucentElementBehaviour::AttachToNode(gxSceneNode& node) {
  auto* mesh = dynamic_cast<gxMeshSurface*>(&node);
  if (mesh == nullptr || dynamic_cast<gmSelectiveTranslucentElementBehaviour*>(mesh->GetElementBehaviour())) return;
  delete mesh->GetElementBehaviour();
  mesh->AttachElementBehaviour(new gmSelectiveTranslucentElementBehaviour);
}

gxMeshElementBehaviour* gmSelectiveTranslucentElementBehaviour::Clone() const {
  return new gmSelectiveTranslucentElementBehaviour;
}
