// The registry of shaders by name, created when the graphics library starts and destroyed when it stops.
#pragma once

class gxShaderManager {
 public:
  static void Startup();
  static void Shutdown();
  static bool IsStarted();
};
