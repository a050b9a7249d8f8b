/*
 * Sends a surface to the device only when it differs from the last one applied, and keeps the
 * strip set in step with those changes.
 */
#include "graphics/scene/GX_GBSPCurrentState.h"

#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePrimitive.h"
#include "graphics/device/GX_RenderStateManager.h"
#include "graphics/scene/GX_GBSPPrimitiveStream.h"
#include "graphics/scene/GX_SurfaceProperties.h"

gxxGBSPCurrentState::~gxxGBSPCurrentState() = default;

void gxxGBSPCurrentState::Apply(gxSurfaceProperties& surface, gxxGBSPPrimitiveStream* stream) {
  // Compared by address, so changes made inside the same surface are not sent until
  // StateChangedExternally clears the pointer.
  if (&surface == m_lastApplied) return;
  // The open strips belong to the previous surface and must end before the device state changes.
  if (stream != nullptr && stream->stripSetOpen) {
    stream->renderer->PrimitiveEndTriStripSet();
    stream->stripSetOpen = false;
  }
  ++m_surfaceChangeCount;
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxxGBSPCurrentState::Apply");
  device.SetTexture(0, surface.GetTexture(0));
  gxRenderStateManager::ApplyStateGroup(surface.GetRenderStateGroup(0), 0);
  device.SetMaterial(surface.GetMaterial());
  m_lastApplied = &surface;
}

void gxxGBSPCurrentState::StateChangedExternally() {
  m_lastApplied = nullptr;
}
