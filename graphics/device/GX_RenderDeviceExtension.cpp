/*
 * Matches ids by content, checking for null before strcmp reads them.
 */
#include "graphics/device/GX_RenderDeviceExtension.h"

#include <cstring>

bool gxRenderDeviceExtension::CompareExtensionID(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(a, b) == 0;
}
