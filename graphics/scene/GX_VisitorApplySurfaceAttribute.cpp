/*
 * Passes the stored attribute and on/off state to the surface properties; the mesh surface is
 * ignored.
 */
#include "graphics/scene/GX_VisitorApplySurfaceAttribute.h"

#include "graphics/scene/GX_SurfaceProperties.h"

gxVisitor_ApplySurfaceAttribute::~gxVisitor_ApplySurfaceAttribute() = default;

void gxVisitor_ApplySurfaceAttribute::Visit(gxSurfaceProperties& properties, gxMeshSurface&) const {
  properties.SetAttribute(m_attribute, m_on);
}
