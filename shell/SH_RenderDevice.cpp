#include "shell/SH_RenderDevice.h"

#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "platform/host/HOST_Options.h"

#include <cstdlib>

namespace {

// A window can end the run only where one can open.
bool WindowPossible() {
  if (platform::host::Headless()) return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

void shRunRenderDevice() {
  if (platform::host::FrameLimit() == 0 && !WindowPossible()) return;
  // Dual-field frames are supersampled at the display's own height.
  g_gxPS2_dualFieldAntialiasSampleRatioY = 1.0f;
  // The console device makes its vertex and geometry sets through the geometry library.
  gxPS2_RegisterGeometryOperations();
  gxRenderDeviceBase* device = gxRenderDeviceManager::CreateDevice();
  device->Startup();
  for (;;) {
    device->BeginFrame();
    device->EndFrame();
  }
}
