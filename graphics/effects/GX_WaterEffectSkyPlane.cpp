/*
 * Draws the sea's far background as flat coloured rings and provides the camera, grid offset and
 * colour helpers they need. Each Render refreshes shared ocean state first, namely the
 * height-to-width ratio and the pattern offsets, then calls Update if that is enabled, and only
 * then draws. The camera is brought into the node's space, and its horizontal position becomes the
 * centre of the rings, so they follow the viewer. Both colours go through the saturation helper
 * every frame, so changes to the colours or to the saturation setting show in the next Render.
 */
#include "graphics/effects/GX_WaterEffectSkyPlane.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_ColorManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/effects/GX_OceanSimulation.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <cmath>
#include <cstdint>
#include <vector>

unsigned int g_waterBackgroundColor = 0xFF405078;
unsigned int g_waterBackgroundColorDeep = 0xFF206040;
float g_waterBackgroundHeight = -0.5f;
float g_waterBackgroundBaseOffset = -10.0f;
float g_newWaterBackgroundOffset = -20.0f;
bool g_waterRingBackgroundEnabled = true;
// Four radii bound three rings, each ring starting where the previous one ends. The leading 0 puts
// all inner vertices of the first ring on the centre, which turns it into a full disc with no hole
// under the camera.
float g_waterRingBackgroundRadiusArray[4] = {0.0f, 200.0f, 500.0f, 6000.0f};
bool g_oceanCallUpdateFunction = true;

namespace {

constexpr unsigned int kSkyPlaneNodeFlag = 0x1;
// "TextureClampMode" goes to 3 and back to 0, so that the stage's clamp is written again this frame.
constexpr int kSkyClampRepeatThenReset = 3;

// Expects a component from 0 to 1. The fraction is dropped, not rounded, so 0.5 gives 127 and 1
// gives 255. The mask keeps the result to eight bits so that it cannot spill into the neighbouring
// channel when the caller shifts and combines the bytes.
std::uint32_t SkyColourByte(float component) {
  return static_cast<std::uint32_t>(static_cast<int>(255.0f * component)) & 0xFF;
}

}  // namespace

gxxWaterEffectSkyPlane::gxxWaterEffectSkyPlane() {
  SetFlags(GetFlags() | kSkyPlaneNodeFlag);
}

gxxWaterEffectSkyPlane::~gxxWaterEffectSkyPlane() = default;

void gxxWaterEffectSkyPlane::Render() {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxxWaterEffectSkyPlane::Render");
  device.SetRenderState(gxRenderState_TextureClamp, kSkyClampRepeatThenReset);
  device.SetRenderState(gxRenderState_TextureClamp, 0);
  device.SetRenderState(gxRenderState_StateBlockMode, 1);
  device.SetRenderState(gxRenderState_StateBlockMode, 0);
  // Worked out again on every Render so that it follows changes to either size. g_waterSizeXY must
  // not be 0, here and in the pattern offsets below.
  g_oceanSizeZoverXY = g_waterSizeZ / g_waterSizeXY;

  mlTransform worldToLocal;
  const mlVector3D camera = gxxWaterInternal_GetLocalCamera(*this, worldToLocal);
  int cellX = 0;
  int cellY = 0;
  // Called for the two global offsets it sets. It comes before Update, so that an Update which
  // reads them gets the cell of this frame's camera.
  gxxWaterInternal_SetPatternOffsets(camera, cellX, cellY);
  if (g_oceanCallUpdateFunction) Update();

  const unsigned int background = gxxWaterInternal_SaturateColour(g_waterBackgroundColor);
  const unsigned int deep = gxxWaterInternal_SaturateColour(g_waterBackgroundColorDeep);

  // Switched on for the rings only, and left false afterwards whatever it was on entry.
  g_gxPS2Internal_useFastRenderPrimitiveTriangleStrip = true;
  device.SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Opaque);
  device.SetTexture(0, nullptr);
  if (g_waterRingBackgroundEnabled) {
    // Only x and y follow the camera. The height is fixed in the node's space: with the initial
    // values, -0.5 - 10 - 20 = -30.5. Nothing here sets the device's transform, so it must already
    // suit vertices given in that space.
    const mlVector3D centre(camera.x, camera.y,
                            g_waterBackgroundHeight + g_waterBackgroundBaseOffset + g_newWaterBackgroundOffset);
    const float* r = g_waterRingBackgroundRadiusArray;
    // Neighbouring rings use the same colour on the radius they share, so no colour step shows
    // there; the whole change from deep to background happens across the middle ring.
    gxxWaterInternal_RenderRing(centre, r[0], r[1], deep, deep, kRingSegments);
    gxxWaterInternal_RenderRing(centre, r[1], r[2], deep, background, kRingSegments);
    gxxWaterInternal_RenderRing(centre, r[2], r[3], background, background, kRingSegments);
  }
  g_gxPS2Internal_useFastRenderPrimitiveTriangleStrip = false;
}

void gxxWaterInternal_RenderRing(const mlVector3D& centre, float innerRadius, float outerRadius,
                                 unsigned int innerColour, unsigned int outerColour, int segments) {
  if (segments < 1) return;
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxxWaterInternal_RenderRing");
  device.SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Opaque);
  device.SetTexture(0, nullptr);
  // Sized from the segments asked: a strip of an inner and an outer vertex per spoke, the last spoke
  // closing the ring on the first.
  std::vector<gxPrimitiveVertex> vertices(2 * (static_cast<std::size_t>(segments) + 1));
  // The bound is inclusive because a ring needs one spoke more than it has segments. With 30
  // segments the spokes are 12 degrees apart, and 31 spokes give 62 vertices, or 60 triangles.
  for (int i = 0; i <= segments; ++i) {
    const float angle = mlAngleNormalise(mlTwoPi * static_cast<float>(i) / static_cast<float>(segments));
    float sine = 0.0f;
    float cosine = 0.0f;
    mlSinCosFast(angle, &sine, &cosine);
    vertices[2 * i] = {centre.x + cosine * innerRadius, centre.y + sine * innerRadius, centre.z, innerColour, 0, 0};
    vertices[2 * i + 1] = {centre.x + cosine * outerRadius, centre.y + sine * outerRadius, centre.z, outerColour, 0, 0};
  }
  // The vertices belong to this call and are freed when it returns.
  device.RenderPrimitive(gxRenderPrimitiveType_TriangleStrip, vertices.data(), static_cast<int>(vertices.size()));
}

// The output transform is first filled with local-to-world and then inverted in place, so it holds
// its final meaning only after Invert. The camera's local-to-parent translation is taken as its
// world position, which holds as long as no parent moves the camera. Without a display, camera or
// camera transform, the world origin is converted instead, so the result is (0, 0, 0) only if the
// node maps its own origin there.
mlVector3D gxxWaterInternal_GetLocalCamera(const gxSceneNode& node, mlTransform& worldToLocal) {
  gxSceneUtil::BuildLocalToWorldTransform(worldToLocal, &node);
  worldToLocal.Invert();
  mlVector3D camera(0.0f, 0.0f, 0.0f);
  if (const gxSceneDisplay* display = gxGetSceneDisplay()) {
    if (const gxCamera* c = display->GetCamera(); c != nullptr && c->GetLocalToParentTransform() != nullptr) {
      camera = c->GetLocalToParentTransform()->GetTranslation();
    }
  }
  return worldToLocal.TransformPoint(camera);
}

void gxxWaterInternal_SetPatternOffsets(const mlVector3D& position, int& cellX, int& cellY) {
  const float perCell = 1.0f / g_waterSizeXY;
  // floor, not a plain cast, keeps cells the same width on both sides of 0. With a cell size of
  // 40, x = -10 gives -0.25 and so cell -1, where a cast would give 0; the offset is then 63.
  cellX = static_cast<int>(std::floor(position.x * perCell));
  cellY = static_cast<int>(std::floor(position.y * perCell));
  // Two's complement AND 63: the remainder modulo 64, non-negative also below zero.
  g_waterPatternOffsetX = cellX & 63;
  g_waterPatternOffsetY = cellY & 63;
}

unsigned int gxxWaterInternal_SaturateColour(unsigned int colour) {
  constexpr float kPerByte = 1.0f / 255.0f;
  const float alpha = static_cast<float>(colour >> 24 & 0xFF) * kPerByte;
  gxColor c(static_cast<float>(colour >> 16 & 0xFF) * kPerByte, static_cast<float>(colour >> 8 & 0xFF) * kPerByte,
            static_cast<float>(colour & 0xFF) * kPerByte, alpha);
  const float intensity = gxColorManager::ConvertRGBToIntensity(c);
  // Weighted so that a saturation of 1 gives each component back exactly (I + s (c - I) can lose the last
  // bit and so one step of the byte) and a saturation of 0 gives exactly the intensity.
  const float s = g_waterColorSaturation;
  // With saturation 0.5 and intensity 0.3, a component of 0.5 becomes 0.15 + 0.25 = 0.4, halfway
  // to the grey of equal intensity. Alpha bypasses this step.
  const auto saturate = [intensity, s](float component) { return (1.0f - s) * intensity + s * component; };
  return SkyColourByte(alpha) << 24 | SkyColourByte(saturate(c.r)) << 16 | SkyColourByte(saturate(c.g)) << 8 |
         SkyColourByte(saturate(c.b));
}
