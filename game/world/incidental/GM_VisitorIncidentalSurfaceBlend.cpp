/*
 * Walks a model's scene tree down to its surface properties and gives the first render state group
 * of each the default pixel blend for its texture 0 and material.
 */
#include "game/world/incidental/GM_VisitorIncidentalSurfaceBlend.h"

#include "graphics/device/GX_RenderStateManager.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_VisitorForEachNodeInTree.h"
#include "graphics/scene/GX_VisitorForEachSurfaceProperties.h"

gmVisitorIncidentalSurfaceBlend::~gmVisitorIncidentalSurfaceBlend() = default;

void gmVisitorIncidentalSurfaceBlend::Visit(gxSurfaceProperties& properties, gxMeshSurface&) const {
  const gxPixelBlendMode blend =
      gxRenderStateManager::GetDefaultPixelBlend(properties.GetTexture(0), &properties.GetMaterial());
  // The mask keeps the value within 5 bits, 0 to 31.
  properties.GetRenderStateGroup(0).SetPixelBlend(static_cast<int>(blend) & 0x1F);
}

void gmVisitorIncidentalSurfaceBlend::VisitTree(gxSceneNode& model) {
  // The chain is built from the innermost action outwards, since each visitor takes the one it
  // hands its elements to.
  const gmVisitorIncidentalSurfaceBlend blend;
  const gxVisitor_ForEachSurfaceProperties properties(blend);
  const gxVisitor_ForEachElement elements(properties);
  const gxVisitor_ForEachMeshSurface surfaces(elements);
  gxVisitor_ForEachNodeInTree(surfaces).Visit(model);
}
