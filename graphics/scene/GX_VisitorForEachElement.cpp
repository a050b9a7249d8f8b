/*
 * Walks the elements by index, passing the surface along; the count is read again after each
 * visit.
 */
#include "graphics/scene/GX_VisitorForEachElement.h"

#include "graphics/scene/GX_MeshSurface.h"

gxVisitor_ForEachElement::~gxVisitor_ForEachElement() = default;

void gxVisitor_ForEachElement::Visit(gxMeshSurface& surface) const {
  for (int i = 0; i < surface.GetElementCount(); ++i) m_inner.Visit(surface.GetElement(i), surface);
}
