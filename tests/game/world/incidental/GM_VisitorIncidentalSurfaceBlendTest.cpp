// A prop's surfaces take the pixel blend their material calls for, whatever blend they held, in the 5-bit
// field alone: the group's other states stay as they were.
#include "game/world/incidental/GM_VisitorIncidentalSurfaceBlend.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

#include <gtest/gtest.h>

namespace {

TEST(VisitorIncidentalSurfaceBlend, TheMaterialsBlendReplacesTheHeldOneAndTheOtherStatesStay) {
  const bool automatic = g_autoSurfaceBlend;
  g_autoSurfaceBlend = false;
  const struct {
    float opacity;
    int held;
    int expected;
  } cases[] = {{0.5f, gxPixelBlend_Add, gxPixelBlend_Alpha},
               {1.0f, gxPixelBlend_Add, gxPixelBlend_Opaque},
               {1.0f, gxPixelBlend_Alpha, gxPixelBlend_Opaque},
               {0.25f, gxPixelBlend_Opaque, gxPixelBlend_Alpha}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opacity);
    gxSurfaceProperties properties;
    gxMaterial material = properties.GetMaterial();
    material.diffuse.a = c.opacity;
    properties.SetMaterial(material);
    gxRenderStatePackedGroup& group = properties.GetRenderStateGroup(0);
    group.SetPixelBlend(c.held);
    group.SetTextureClamp(3);
    group.SetTextureBlend(5);
    gxMeshSurface surface;
    gmVisitorIncidentalSurfaceBlend().Visit(properties, surface);
    EXPECT_EQ(group.GetPixelBlend(), c.expected);
    EXPECT_EQ(group.GetTextureClamp(), 3);
    EXPECT_EQ(group.GetTextureBlend(), 5);
  }
  g_autoSurfaceBlend = automatic;
}

}  // namespace
