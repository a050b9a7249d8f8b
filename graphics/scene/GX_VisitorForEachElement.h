// Runs an element visitor on each element of the mesh surface, in order.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ForEachElement : public gxVisitor_MeshSurface {
 public:
  explicit gxVisitor_ForEachElement(const gxVisitor_MeshElement& inner) : m_inner(inner) {}
  ~gxVisitor_ForEachElement() override;

  void Visit(gxMeshSurface& surface) const override;

 private:
  const gxVisitor_MeshElement& m_inner;
};
