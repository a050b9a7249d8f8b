#include "game/render/GM_PrimitiveRenderer.h"

#include "game/render/GM_GenericInterfaceReduced_RenderStateBlock.h"
#include "graphics/device/GX_RenderDeviceBase.h"

bool gmPrimitiveRenderer::s_nestingCheck = false;

gmPrimitiveRenderer::gmPrimitiveRenderer(const gmGenericInterfaceReduced_RenderStateBlock* block) {
  s_nestingCheck = true;
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmPrimitiveRenderer");
  m_savedStateBlockMode = device.GetRenderState(gxRenderState_StateBlockMode);
  if (m_savedStateBlockMode != 0) device.SetRenderState(gxRenderState_StateBlockMode, 0);
  if (block) block->Apply();
}

gmPrimitiveRenderer::~gmPrimitiveRenderer() {
  if (m_savedStateBlockMode != 0)
    gxInternal_GetRenderDevice("gmPrimitiveRenderer").SetRenderState(gxRenderState_StateBlockMode, m_savedStateBlockMode);
  s_nestingCheck = false;
}

void gmPrimitiveRenderer::operator()(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int count) const {
  gxInternal_GetRenderDevice("gmPrimitiveRenderer").RenderPrimitive(type, vertices, count);
}
