// The render device's base: the one device of the program and the operations every device offers.
#pragma once

class gxRenderDeviceBase {
 public:
  virtual ~gxRenderDeviceBase() = default;

  // True while the device is started.
  virtual bool IsRunning() const { return false; }
  // Completes the device's pending work.
  virtual void Flush(unsigned int flags) { (void)flags; }

  // The one render device; null before it is created.
  static gxRenderDeviceBase* s_instance;
};
