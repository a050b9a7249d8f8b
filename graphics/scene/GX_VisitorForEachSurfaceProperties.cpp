/*
 * Steps from an element to its surface properties and passes the surface through; an element
 * without them is skipped silently.
 */
#include "graphics/scene/GX_VisitorForEachSurfaceProperties.h"

#include "graphics/scene/GX_MeshElement.h"

gxVisitor_ForEachSurfaceProperties::~gxVisitor_ForEachSurfaceProperties() = default;

void gxVisitor_ForEachSurfaceProperties::Visit(gxMeshElement& element, gxMeshSurface& surface) const {
  if (gxSurfaceProperties* properties = element.GetSurfaceProperties()) m_inner.Visit(*properties, surface);
}
