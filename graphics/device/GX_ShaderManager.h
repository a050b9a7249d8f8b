// The registry of shaders by name, created when the graphics library starts and destroyed when it stops.
#pragma once

// Change bits of the context sources modified since the active shaders' contexts were last sent.
extern unsigned int g_shaderSourceChanges;

class gxShaderManager {
 public:
  static void Startup();
  static void Shutdown();
  static bool IsStarted();
};
