/*
 * Steps from a mesh surface to its vertex set; a surface without one is skipped without any call.
 */
#include "graphics/scene/GX_VisitorForEachVertexSet.h"

#include "graphics/scene/GX_MeshSurface.h"

gxVisitor_ForEachVertexSet::~gxVisitor_ForEachVertexSet() = default;

void gxVisitor_ForEachVertexSet::Visit(gxMeshSurface& surface) const {
  if (gxVertexSet* vertexSet = surface.GetVertexSet()) m_inner.Visit(*vertexSet, surface);
}
