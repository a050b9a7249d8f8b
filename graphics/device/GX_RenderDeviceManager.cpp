#include "graphics/device/GX_RenderDeviceManager.h"

#include "graphics/device/GX_RenderDeviceBase.h"

void gxRenderDeviceManager::DeleteDevice(gxRenderDeviceBase* device) {
  if (device == nullptr) return;
  if (device->IsRunning()) device->Shutdown();
  delete device;
}
