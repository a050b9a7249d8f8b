/*
 * Gives the visitor's one material to each visited surface's properties; the mesh surface goes
 * unused.
 */
#include "graphics/scene/GX_VisitorApplyMaterial.h"

#include "graphics/scene/GX_SurfaceProperties.h"

gxVisitor_ApplyMaterial::~gxVisitor_ApplyMaterial() = default;

void gxVisitor_ApplyMaterial::Visit(gxSurfaceProperties& properties, gxMeshSurface&) const {
  properties.SetMaterial(m_material);
}
