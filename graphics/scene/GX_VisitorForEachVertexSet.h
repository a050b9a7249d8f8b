// Passes the mesh surface's vertex set, when it has one, on to a vertex-set visitor.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ForEachVertexSet : public gxVisitor_MeshSurface {
 public:
  explicit gxVisitor_ForEachVertexSet(const gxVisitor_VertexSet& inner) : m_inner(inner) {}
  ~gxVisitor_ForEachVertexSet() override;

  void Visit(gxMeshSurface& surface) const override;

 private:
  const gxVisitor_VertexSet& m_inner;
};
