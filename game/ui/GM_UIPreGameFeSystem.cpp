/*
 * Both passes draw the screens that are past Inactive. The dynamic_cast leaves out null entries
 * and framework screens that are not gmScreen, which have no such pass here.
 */
#include "game/ui/GM_UIPreGameFeSystem.h"

#include "game/ui/GM_Screen.h"

void gmUIPreGameFeSystem::RenderSurface() {
  for (const auto& entry : GetScreens()) {
    auto* screen = dynamic_cast<gmScreen*>(entry.second);
    if (screen != nullptr && screen->GetTransitionMode() != feTransition_Inactive) screen->RenderSurface();
  }
}

void gmUIPreGameFeSystem::RenderOverlay() {
  for (const auto& entry : GetScreens()) {
    auto* screen = dynamic_cast<gmScreen*>(entry.second);
    if (screen != nullptr && screen->GetTransitionMode() != feTransition_Inactive) screen->RenderOverlay();
  }
}
