/*
 * Draws raw primitives while the device's state-block mode is off. The constructor saves the mode
 * and applies the block, operator() passes vertices straight to the device, and the destructor
 * puts the mode back.
 */
#include "game/render/GM_PrimitiveRenderer.h"

#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"
#include "graphics/device/GX_RenderDeviceBase.h"

bool gmPrimitiveRenderer::s_nestingCheck = false;

// The return value must reach EndReducedState. Only the mode is saved; states set by the block are
// not recorded.
int gmPrimitiveRenderer::BeginReducedState(const char* caller,
                                           const gmGenericInterfaceReduced_RenderStateBlock* block) {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice(caller);
  const int saved = device.GetRenderState(gxRenderState_StateBlockMode);
  if (saved != 0) device.SetRenderState(gxRenderState_StateBlockMode, 0);
  if (block) block->Apply();
  return saved;
}

// A saved 0 needs no call, because the mode was already off when drawing began.
void gmPrimitiveRenderer::EndReducedState(const char* caller, int savedStateBlockMode) {
  if (savedStateBlockMode != 0)
    gxInternal_GetRenderDevice(caller).SetRenderState(gxRenderState_StateBlockMode, savedStateBlockMode);
}

gmPrimitiveRenderer::gmPrimitiveRenderer(const gmGenericInterfaceReduced_RenderStateBlock* block) {
  s_nestingCheck = true;
  m_savedStateBlockMode = BeginReducedState("gmPrimitiveRenderer", block);
}

// Clears the flag outright rather than counting, which is why one renderer must end before another
// starts.
gmPrimitiveRenderer::~gmPrimitiveRenderer() {
  EndReducedState("gmPrimitiveRenderer", m_savedStateBlockMode);
  s_nestingCheck = false;
}

void gmPrimitiveRenderer::operator()(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int count) const {
  gxInternal_GetRenderDevice("gmPrimitiveRenderer").RenderPrimitive(type, vertices, count);
}
