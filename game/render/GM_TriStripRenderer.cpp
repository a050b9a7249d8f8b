/*
 * Ties a triangle strip set to an object's lifetime. The constructor begins the reduced state,
 * sets the clip status and opens the set; the destructor hands back the state-block mode saved at
 * the start and closes the set.
 */
#include "game/render/GM_TriStripRenderer.h"

#include "game/render/GM_PrimitiveRenderer.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePrimitive.h"

bool gmTriStripRenderer::s_nestingCheck = false;

gmTriStripRenderer::gmTriStripRenderer(const gmGenericInterfaceReduced_RenderStateBlock* block) {
  s_nestingCheck = true;
  m_savedStateBlockMode = gmPrimitiveRenderer::BeginReducedState("gmTriStripRenderer", block);
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmTriStripRenderer");
  device.SetRenderState(gxRenderState_ClipStatus, kClipStatus);
  m_primitive = device.GetPrimitiveRenderer();
  if (m_primitive) m_primitive->PrimitiveStartTriStripSet();
}

gmTriStripRenderer::~gmTriStripRenderer() {
  gmPrimitiveRenderer::EndReducedState("gmTriStripRenderer", m_savedStateBlockMode);
  // A flag and not a count, so one renderer has to end before the next begins.
  s_nestingCheck = false;
  if (m_primitive) m_primitive->PrimitiveEndTriStripSet();
  m_primitive = nullptr;
}
