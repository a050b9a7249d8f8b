/*
 * Switches the device's depth writing off before the node draws and on after it, whatever it was
 * before; without a device nothing happens.
 */
#include "game/ui/room/GM_UIDepthWriteBehaviour.h"

#include "graphics/device/GX_RenderDeviceBase.h"

void gmUIDepthWriteBehaviour::PreRender() {
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  }
}

void gmUIDepthWriteBehaviour::PostRender() {
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  }
}
