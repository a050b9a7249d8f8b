/*
 * Steps from an element to its geometry set, passing the surface through; an element without one
 * is skipped silently.
 */
#include "graphics/scene/GX_VisitorForEachGeometrySet.h"

#include "graphics/scene/GX_MeshElement.h"

gxVisitor_ForEachGeometrySet::~gxVisitor_ForEachGeometrySet() = default;

void gxVisitor_ForEachGeometrySet::Visit(gxMeshElement& element, gxMeshSurface& surface) const {
  if (gxGeometrySet* geometrySet = element.GetGeometrySet()) m_inner.Visit(*geometrySet, surface);
}
