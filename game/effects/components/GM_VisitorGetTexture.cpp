/*
 * Later surfaces are compared with the first texture only, so textures A, B, B give a count of 3.
 */
#include "game/effects/components/GM_VisitorGetTexture.h"

#include "graphics/scene/GX_SurfaceProperties.h"

void gxVisitor_GetTexture::Visit(gxSurfaceProperties& properties, gxMeshSurface&) const {
  gxTexture* texture = properties.GetTexture(0);
  if (m_info->surfaceCount++ == 0) {
    m_info->texture = texture;
    m_info->textureCount = 1;
  } else if (texture != m_info->texture) {
    ++m_info->textureCount;
  }
}
