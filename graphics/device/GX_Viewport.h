// The rectangle of the device that a scene display draws into, in pixels.
#pragma once
#include "graphics/device/GX_DeviceRect.h"

class gxViewport {
 public:
  gxViewport() : m_rect(0.0f, 0.0f, 0.0f, 0.0f) {}
  explicit gxViewport(const gxDeviceRect& rect) : m_rect(rect) {}

  gxDeviceRect GetScreenRect() const { return m_rect; }
  void SetScreenRect(const gxDeviceRect& rect) { m_rect = rect; }

 private:
  gxDeviceRect m_rect;
};
