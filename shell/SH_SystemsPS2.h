// The console's systems object: at power-on the IOP's sound modules, the options, the input manager, the
// graphics library, the render device in its video mode (ending the boot loading screen just before the
// device starts), the game's shaders, particle pipelines and render states, the data dictionaries and the
// sound system; all taken down again in reverse when the program ends.
#pragma once
#include "shell/SH_Systems.h"

#include <memory>

class shPadReport;

class shSystemsPS2 : public shSystems {
 public:
  // The sound driver's IOP heap, in KiB.
  static constexpr int c_iopHeapSize = 448;

  // Creates the systems object; a second one is fatal.
  static void Startup();
  static void Shutdown();
  static shSystems* GetInstance() { return s_instance; }

  // The pad script's frame (game frames since the first executor frame), then the input update and, with a
  // script, its report lines.
  void Update() override;
  ~shSystemsPS2() override;

  unsigned GetGameFrame() const { return m_gameFrame; }

 private:
  friend void shSystemsPS2_SetInstance(shSystems* systems);
  shSystemsPS2();

  static shSystems* s_instance;

  std::unique_ptr<shPadReport> m_padReport;
  unsigned m_gameFrame = 0;
};
