// The element behaviour of a mesh with translucent elements among opaque ones, so that each kind is drawn
// in its own pass.
// Stand-in: it draws every element in the one pass, as the base behaviour does.
#pragma once
#include "graphics/scene/GX_MeshElementBehaviour.h"

class gxSceneNode;

class gmSelectiveTranslucentElementBehaviour : public gxMeshElementBehaviour {
 public:
  // Gives a mesh surface a behaviour of this kind (other nodes are left alone).
  static void AttachToNode(gxSceneNode& node);
  gxMeshElementBehaviour* Clone() const override;
};
