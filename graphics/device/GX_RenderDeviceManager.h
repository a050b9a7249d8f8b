// Creates and deletes the render device.
#pragma once

class gxRenderDeviceBase;

class gxRenderDeviceManager {
 public:
  // The console device, constructed (not started).
  static gxRenderDeviceBase* CreateDevice();
  // Shuts a running device down, then destroys it; null is ignored.
  static void DeleteDevice(gxRenderDeviceBase* device);
};
