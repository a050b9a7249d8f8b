// Base of the optional features a render device offers, asked for by an id string ("ConsoleText",
// "AnimationExtension").
#pragma once

class gxRenderDeviceExtension {
 public:
  virtual ~gxRenderDeviceExtension() = default;

  // Exact, case-sensitive comparison of two ids; null equals only null.
  static bool CompareExtensionID(const char* a, const char* b);
};
