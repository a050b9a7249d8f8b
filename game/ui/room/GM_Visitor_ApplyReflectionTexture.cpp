/*
 * Tests the red specular channel alone: a material with only green or blue is passed over, as are
 * missing properties.
 */
#include "game/ui/room/GM_Visitor_ApplyReflectionTexture.h"

#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SurfaceProperties.h"

void gmVisitor_ApplyReflectionTexture::Visit(gxMeshElement& element, gxMeshSurface&) const {
  gxSurfaceProperties* properties = element.GetSurfaceProperties();
  if (properties != nullptr && properties->GetMaterial().specular.r > 0.0f) properties->SetTexture(0, m_texture);
}
