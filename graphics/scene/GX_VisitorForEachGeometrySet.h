// Passes the element's geometry set, when it has one, on to a geometry-set visitor.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ForEachGeometrySet : public gxVisitor_MeshElement {
 public:
  explicit gxVisitor_ForEachGeometrySet(const gxVisitor_GeometrySet& inner) : m_inner(inner) {}
  ~gxVisitor_ForEachGeometrySet() override;

  void Visit(gxMeshElement& element, gxMeshSurface& surface) const override;

 private:
  const gxVisitor_GeometrySet& m_inner;
};
