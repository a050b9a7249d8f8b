// Passes the element's surface properties, when it has them, on to a surface-properties visitor.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ForEachSurfaceProperties : public gxVisitor_MeshElement {
 public:
  explicit gxVisitor_ForEachSurfaceProperties(const gxVisitor_SurfaceProperties& inner) : m_inner(inner) {}
  ~gxVisitor_ForEachSurfaceProperties() override;

  void Visit(gxMeshElement& element, gxMeshSurface& surface) const override;

 private:
  const gxVisitor_SurfaceProperties& m_inner;
};
