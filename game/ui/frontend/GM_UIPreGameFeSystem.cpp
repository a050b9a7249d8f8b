#include "game/ui/frontend/GM_UIPreGameFeSystem.h"

#include "game/ui/screens/GM_Screen.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_RenderDeviceBase.h"

void gmUIPreGameFeSystem::UseSurfaceLayout() {
  // The range is taken over the whole display so that one unit stays one device pixel in any display mode:
  // x runs 0..W and y from the top row's height down by H.
  float width = 0.0f, height = 0.0f;
  if (gxRenderDeviceBase* device = gxImmediate::GetDevice()) {
    const gxDisplayModeInfo info = device->GetDisplayModeInfo(-1);
    width = static_cast<float>(info.width);
    height = static_cast<float>(info.height);
  }
  gxImmediate::g_customInputRange = {0.0f, c_surfaceLayoutTop - height, width, c_surfaceLayoutTop};
  gxImmediate::SetCoordinateRange(gxImmediate::Custom, gxImmediate::Display);
}

void gmUIPreGameFeSystem::RenderSurface() {
  const gxImmediate::Range kept = gxImmediate::g_customInputRange;
  for (const auto& entry : GetScreens()) {
    auto* screen = dynamic_cast<gmScreen*>(entry.second);
    if (screen != nullptr && screen->GetTransitionMode() != feTransition_Inactive) {
      UseSurfaceLayout();
      screen->RenderSurface();
    }
  }
  gxImmediate::g_customInputRange = kept;
  gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
}

void gmUIPreGameFeSystem::RenderOverlay() {
  for (const auto& entry : GetScreens()) {
    auto* screen = dynamic_cast<gmScreen*>(entry.second);
    if (screen != nullptr && screen->GetTransitionMode() != feTransition_Inactive) screen->RenderOverlay();
  }
}
