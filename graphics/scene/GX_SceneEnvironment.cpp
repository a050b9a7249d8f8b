/*
 * Turns the scene's lighting into device state: an ambient colour, two scale values and one
 * directional light. The fog is not touched here; it is drawn by its own passes.
 */
#include "graphics/scene/GX_SceneEnvironment.h"

#include "graphics/device/GX_RenderDeviceBase.h"

namespace {

constexpr gxRenderState kRenderStateAmbientColor = static_cast<gxRenderState>(9);
constexpr gxRenderValue kRenderValueAmbientScale = static_cast<gxRenderValue>(5);
constexpr gxRenderValue kRenderValueLightScale = static_cast<gxRenderValue>(6);
constexpr int kDirectionalLight = 2;
constexpr int kSceneLight = 0;

unsigned int PackByte(float component, float scale, int shift) {
  // The mask keeps an oversized component out of its neighbour's byte by wrapping it: 1.0 at scale
  // 2 gives 510, stored as 254. In range, 0.5 at scale 1 gives 127.
  return (static_cast<unsigned int>(static_cast<int>(255.0f * component * scale)) & 255u) << shift;
}

}  // namespace

unsigned int gxInternal_PackScaledColor(const gxColor& color, float scale) {
  return PackByte(color.a, scale, 24) | PackByte(color.r, scale, 16) | PackByte(color.g, scale, 8) |
         PackByte(color.b, scale, 0);
}

gxSceneEnvironment::gxSceneEnvironment() = default;

gxSceneEnvironment::~gxSceneEnvironment() = default;

void gxSceneEnvironment::ApplyRenderState() {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxSceneEnvironment::ApplyRenderState");
  device.SetRenderState(kRenderStateAmbientColor,
                        static_cast<int>(gxInternal_PackScaledColor(m_lighting.color, m_lighting.ambientScale)));
  device.SetRenderValue(kRenderValueAmbientScale, m_lighting.ambientScale);
  device.SetRenderValue(kRenderValueLightScale, m_lighting.lightScale);
  gxDeviceLight light;
  light.type = kDirectionalLight;
  light.direction = m_lighting.direction;
  // The light takes the unscaled colour; its scale travels separately as a render value.
  light.colour = m_lighting.color;
  device.SetLight(kSceneLight, light);
  device.SetLightEnabled(kSceneLight, true);
}
