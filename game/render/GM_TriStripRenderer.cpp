#include "game/render/GM_TriStripRenderer.h"

#include "game/render/GM_GenericInterfaceReduced_RenderStateBlock.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePrimitive.h"

bool gmTriStripRenderer::s_nestingCheck = false;

gmTriStripRenderer::gmTriStripRenderer(const gmGenericInterfaceReduced_RenderStateBlock* block) {
  s_nestingCheck = true;
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmTriStripRenderer");
  m_savedStateBlockMode = device.GetRenderState(gxRenderState_StateBlockMode);
  if (m_savedStateBlockMode != 0) device.SetRenderState(gxRenderState_StateBlockMode, 0);
  if (block) block->Apply();
  device.SetRenderState(gxRenderState_ClipStatus, kClipStatus);
  m_primitive = device.GetPrimitiveRenderer();
  if (m_primitive) m_primitive->PrimitiveStartTriStripSet();
}

gmTriStripRenderer::~gmTriStripRenderer() {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmTriStripRenderer");
  if (m_savedStateBlockMode != 0) device.SetRenderState(gxRenderState_StateBlockMode, m_savedStateBlockMode);
  s_nestingCheck = false;
  if (m_primitive) m_primitive->PrimitiveEndTriStripSet();
  m_primitive = nullptr;
}
