/*
 * Hands out one stored aspect ratio, which starts at 0.
 */
#include "game/flow/GM_DemoDiscSegmentManager.h"

int gmDemoDiscSegmentManager::s_aspectRatio = 0;

int gmDemoDiscSegmentManager::GetAspectRatio() {
  return s_aspectRatio;
}
