/*
 * Puts the stored texture pointer into the stored stage of the properties, ignoring the mesh
 * surface.
 */
#include "graphics/scene/GX_VisitorApplyTexture.h"

#include "graphics/scene/GX_SurfaceProperties.h"

gxVisitor_ApplyTexture::~gxVisitor_ApplyTexture() = default;

void gxVisitor_ApplyTexture::Visit(gxSurfaceProperties& properties, gxMeshSurface&) const {
  properties.SetTexture(m_stage, m_texture);
}
