/*
 * Makes the PS2 device behind its base class, and stops a running one before the virtual delete.
 */
#include "graphics/device/GX_RenderDeviceManager.h"

#include "graphics/device/GX_RenderDevicePS2.h"

gxRenderDeviceBase* gxRenderDeviceManager::CreateDevice() {
  return new gxRenderDevicePS2;
}

void gxRenderDeviceManager::DeleteDevice(gxRenderDeviceBase* device) {
  if (device == nullptr) return;
  if (device->IsRunning()) device->Shutdown();
  delete device;
}
