/*
 * Tries both texture stages in turn; a texture set in both stages is visited twice, once for each.
 */
#include "graphics/scene/GX_VisitorForEachTexture.h"

#include "graphics/scene/GX_SurfaceProperties.h"

gxVisitor_ForEachTexture::~gxVisitor_ForEachTexture() = default;

void gxVisitor_ForEachTexture::Visit(gxSurfaceProperties& properties, gxMeshSurface&) const {
  for (int stage = 0; stage < 2; ++stage) {
    if (gxTexture* texture = properties.GetTexture(stage)) m_inner.Visit(*texture);
  }
}
