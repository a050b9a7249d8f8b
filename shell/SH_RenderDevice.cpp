#include "shell/SH_RenderDevice.h"

#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceManager.h"
#include "platform/host/HOST_Options.h"

void shRunRenderDevice() {
  if (platform::host::Headless() && platform::host::FrameLimit() == 0) return;
  gxRenderDeviceBase* device = gxRenderDeviceManager::CreateDevice();
  device->Startup();
  for (;;) {
    device->BeginFrame();
    device->EndFrame();
  }
}
