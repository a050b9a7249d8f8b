/*
 * Forwards display-mode and render-scheme changes to a registered function, or applies them to the
 * render device when that function is null. Each pointer is tested on its own, so one may be
 * registered while the other falls back.
 */
#include "game/flow/executor/GM_DisplayModeHooks.h"

#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"

gmDisplayModeHooks::SetDisplayModeFunction gmDisplayModeHooks::s_setDisplayMode = nullptr;
gmDisplayModeHooks::SetRenderSchemeFunction gmDisplayModeHooks::s_setRenderScheme = nullptr;

void gmDisplayModeHooks::Register(SetDisplayModeFunction setDisplayMode, SetRenderSchemeFunction setRenderScheme) {
  s_setDisplayMode = setDisplayMode;
  s_setRenderScheme = setRenderScheme;
}

void gmDisplayModeHooks::SetDisplayMode(int mode, bool showBlankFrames) {
  if (s_setDisplayMode != nullptr) {
    s_setDisplayMode(mode, showBlankFrames);
    return;
  }
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  // Without a device, or with a device that has no scheme, the request is dropped and neither mode
  // changes.
  if (device == nullptr) return;
  if (gxRenderScheme* scheme = device->GetRenderScheme()) {
    scheme->SetDisplayMode(mode);
    device->SetDisplayMode(mode);
  }
}

void gmDisplayModeHooks::SetCurrentRenderScheme(gxRenderScheme* scheme) {
  if (s_setRenderScheme != nullptr) {
    s_setRenderScheme(scheme);
    return;
  }
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->SetRenderScheme(scheme);
}
