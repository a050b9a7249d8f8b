/*
 * Checks the held index against each texture's own palette count, so a negative index falls back
 * to palette 0 too.
 */
#include "game/ui/room/GM_Visitor_SetTexturePalette.h"

#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_SurfaceProperties.h"

void gmVisitor_SetTexturePalette::Visit(gxSurfaceProperties& properties, gxMeshSurface&) const {
  gxTexture* texture = properties.GetTexture(0);
  if (texture == nullptr) return;
  texture->SetActivePalette(m_palette >= 0 && m_palette < texture->GetPaletteCount() ? m_palette : 0);
}
