/*
 * Filters the surface's elements by the name of their stage-0 texture and forwards the matching
 * ones, with the surface, to the inner visitor.
 */
#include "graphics/scene/GX_VisitorForEachElementWithTexture.h"

#include "foundation/support/QOR_StringFunctions.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

gxVisitor_ForEachElementWithTexture::~gxVisitor_ForEachElementWithTexture() = default;

void gxVisitor_ForEachElementWithTexture::Visit(gxMeshSurface& surface) const {
  for (int i = 0; i < surface.GetElementCount(); ++i) {
    gxMeshElement& element = surface.GetElement(i);
    const gxSurfaceProperties* properties = element.GetSurfaceProperties();
    // An element may lack surface properties; it then counts as having no texture and is skipped.
    const gxTexture* texture = properties ? properties->GetTexture(0) : nullptr;
    if (texture && qorStringCompareNoCase(texture->GetName(), m_textureName) == 0) m_inner.Visit(element, surface);
  }
}
