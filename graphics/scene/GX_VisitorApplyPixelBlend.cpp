/*
 * Overwrites the pixel blend of render-state group 0 with the stored value; the mesh surface is
 * ignored.
 */
#include "graphics/scene/GX_VisitorApplyPixelBlend.h"

#include "graphics/scene/GX_SurfaceProperties.h"

gxVisitor_ApplyPixelBlend::~gxVisitor_ApplyPixelBlend() = default;

void gxVisitor_ApplyPixelBlend::Visit(gxSurfaceProperties& properties, gxMeshSurface&) const {
  properties.GetRenderStateGroup(0).SetPixelBlend(m_pixelBlend);
}
