// Passes the node on to a mesh-surface visitor when it is a mesh surface.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ForEachMeshSurface : public gxVisitor_SceneNode {
 public:
  explicit gxVisitor_ForEachMeshSurface(const gxVisitor_MeshSurface& inner) : m_inner(inner) {}
  ~gxVisitor_ForEachMeshSurface() override;

  void Visit(gxSceneNode& node) const override;

 private:
  const gxVisitor_MeshSurface& m_inner;
};
