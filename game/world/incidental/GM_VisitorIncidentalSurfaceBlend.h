// Gives a prop's surface the pixel blend its texture and material call for: the render-state manager's
// default blend in the 5-bit pixel-blend field of the surface's first group, the group's other bits kept.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxSceneNode;

class gmVisitorIncidentalSurfaceBlend : public gxVisitor_SurfaceProperties {
 public:
  ~gmVisitorIncidentalSurfaceBlend() override;
  void Visit(gxSurfaceProperties& properties, gxMeshSurface& surface) const override;

  // Every surface of every mesh of the model's tree.
  static void VisitTree(gxSceneNode& model);
};
