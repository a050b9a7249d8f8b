// The behaviour of the screen-effects list: before the list draws, the picture drawn so far is copied into
// the creature-effects manager's first downsampled screen (which the lists drawn after it read), the screen
// projection is brought up to date, and the device is made ready for the screen-effect shaders.
#pragma once
#include "graphics/scene/GX_DisplayListRenderBehaviour.h"

#include "graphics/device/GX_DeviceRect.h"

class gxRenderSurface;
class gxSceneDisplay;

class gmDisplayListScreenEffectBehaviour : public gxDisplayListRenderBehaviour {
 public:
  // The scene display whose camera the screen projection follows.
  explicit gmDisplayListScreenEffectBehaviour(gxSceneDisplay* display) : m_display(display) {}
  void PreRender() override;
  // The part of the frame buffer copied: its device rectangle, the top half of it in dual-field mode.
  static gxDeviceRect CopySourceRect(const gxRenderSurface& frameBuffer);

 private:
  gxSceneDisplay* m_display;
};
