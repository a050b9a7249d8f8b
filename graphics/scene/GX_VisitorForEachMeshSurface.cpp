/*
 * Narrows a scene node to a mesh surface by a checked cast; other nodes are ignored, children not
 * walked.
 */
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"

#include "graphics/scene/GX_MeshSurfaceUtil.h"

gxVisitor_ForEachMeshSurface::~gxVisitor_ForEachMeshSurface() = default;

void gxVisitor_ForEachMeshSurface::Visit(gxSceneNode& node) const {
  if (gxMeshSurface* surface = gxMeshSurfaceUtil::DynamicCastToMeshSurface(&node)) m_inner.Visit(*surface);
}
