/*
 * Stores a small set of render states in Initialise and sends them to the device in Apply, which
 * may be called repeatedly. Apply takes one of two paths, depending on whether the regulated
 * environment's current entry is regulated; only the route of depth test and depth write differs
 * between them.
 */
#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"

#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "graphics/device/GX_RenderDeviceBase.h"

std::uint32_t g_gmRenderStateBlockApplyCount = 0;

void gmGenericInterfaceReduced_RenderStateBlock::Initialise(const gxTexture* texture, const gxMaterial&, int pixelBlend,
                                                            int filterMode, int, bool depthTest, bool depthWrite) {
  // Only the pointer is kept, so the texture must still exist when Apply runs.
  m_texture = texture;
  m_pixelBlend = pixelBlend;
  m_filterMode = filterMode;
  m_depthTest = depthTest;
  m_depthWrite = depthWrite;
}

void gmGenericInterfaceReduced_RenderStateBlock::Apply() const {
  // Counted before the device check, so calls without a device count too.
  ++g_gmRenderStateBlockApplyCount;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance();
  if (environment != nullptr && environment->GetCurrent().IsRegulated()) {
    // The environment drops a value equal to the last one it sent. With depth test wanted on and
    // already recorded as on, the opposite value goes out first, so the second call reaches the
    // device as well.
    environment->SetRenderOption(gmRegulatedRenderOption_DepthTest, !m_depthTest);
    environment->SetRenderOption(gmRegulatedRenderOption_DepthTest, m_depthTest);
    // Sent once, so the environment passes it on only when it differs from the recorded value.
    environment->SetRenderOption(gmRegulatedRenderOption_DepthWrite, m_depthWrite);
    device->SetTexture(0, nullptr);
    device->SetTexture(0, m_texture);
    // The added 1 only makes a different value: blend 0 is set as 1, then 0.
    device->SetRenderState(gxRenderState_PixelBlend, m_pixelBlend + 1);
    device->SetRenderState(gxRenderState_PixelBlend, m_pixelBlend);
    // Filter 0 is preceded by 1, and any other filter by 0.
    device->SetRenderState(gxRenderState_TextureFilter, m_filterMode == 0 ? 1 : 0);
    device->SetRenderState(gxRenderState_TextureFilter, m_filterMode);
    device->SetRenderState(gxRenderState_TextureBlend, 1);
    // Texture blend ends at 2 whatever Initialise was given.
    device->SetRenderState(gxRenderState_TextureBlend, 2);
    return;
  }
  device->SetTexture(0, nullptr);
  device->SetTexture(0, m_texture);
  device->SetRenderState(gxRenderState_PixelBlend, m_pixelBlend + 1);
  device->SetRenderState(gxRenderState_PixelBlend, m_pixelBlend);
  device->SetRenderState(gxRenderState_TextureFilter, m_filterMode == 0 ? 1 : 0);
  device->SetRenderState(gxRenderState_TextureFilter, m_filterMode);
  // Without a regulated entry the depth options go directly to the device, and the environment
  // records nothing.
  device->SetRenderOption(gxRenderOption_DepthTestEnable, !m_depthTest);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, m_depthTest);
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, m_depthWrite);
  device->SetRenderState(gxRenderState_TextureBlend, 1);
  device->SetRenderState(gxRenderState_TextureBlend, 2);
}
