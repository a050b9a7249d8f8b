// The game's shader manager: the single manager (console form) with the game's shaders and shader groups.
// Stand-in: registers no shader and leaves the dual-field display mode ("betwixtMode") as the device has it.
#pragma once

class gmShaderManager {
 public:
  // Creates the single manager; a second start-up is fatal.
  static void Startup();
  // Destroys it; nothing without one.
  static void Shutdown();
  static gmShaderManager* GetInstance() { return s_instance; }

 private:
  gmShaderManager() = default;
  static gmShaderManager* s_instance;
};
