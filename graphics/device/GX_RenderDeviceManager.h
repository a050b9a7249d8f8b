// Creates and deletes the render device.
#pragma once

class gxRenderDeviceBase;

class gxRenderDeviceManager {
 public:
  // Shuts a running device down, then destroys it; null is ignored.
  static void DeleteDevice(gxRenderDeviceBase* device);
};
