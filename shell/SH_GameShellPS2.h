// The console's game shell: empty platform hooks, and the render schemes: the game's is the device's own,
// the UI's a default scheme of the device's display mode named "UIRenderScheme".
#pragma once
#include "shell/SH_GameShell.h"

class shGameShellPS2 : public shGameShell {
 public:
  void PlatformPreStartup() override {}
  void PlatformPostStartup() override {}
  void PlatformPreShutdown() override {}
  void PlatformPostShutdown() override {}
  // The game scheme is the device's current one; the UI scheme has the device's display mode's size, with
  // 24-bit colour and depth when "render24bit" is on, else 16-bit.
  void InitialiseRenderSchemes() override;
  void DeallocateRenderSchemes() override;
};
