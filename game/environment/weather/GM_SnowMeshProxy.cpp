/*
 * Draws the shared brush once per node with the snowflake texture and alpha blending. The proxy
 * deletes neither brush nor texture, so both must outlive it. Drawing needs a device and a current
 * shader group.
 */
#include "game/environment/weather/GM_SnowMeshProxy.h"

#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/scene/GX_BoundingVolume.h"

float g_brushScale = 1.0f;

gmSnowMeshProxy::gmSnowMeshProxy(gxMicrocodeClient* brush, gxTexture* texture, float scale)
    : m_brush(brush), m_texture(texture), m_scale(scale) {
  SetBoundingVolume(gxSharedBoundingVolumeInfinite);
  SetScale(scale);
}

gmSnowMeshProxy::~gmSnowMeshProxy() = default;

void gmSnowMeshProxy::Render() {
  if (m_brush == nullptr) return;
  // Worked out from m_scale each time, so repeated renders do not compound: a brush scale of 2
  // with m_scale 9 gives 18.
  SetScale(g_brushScale * m_scale);
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr || g_currentShaderGroup == nullptr) return;
  device->SetTexture(0, m_texture);
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
  gxShaderManager::PrepareDraw(
      g_currentShaderGroup->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(c_spriteFormat)));
  m_brush->Render();
}
