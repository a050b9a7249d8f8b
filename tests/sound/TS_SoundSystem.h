// The sound library's surroundings for a test: a fresh platform and data root whose IOP folder holds the
// sound modules, the module manager, the fake driver, the injected clock at 0, and the library's
// process-wide settings at their program-start values.
#pragma once
#include "tests/support/TS_DiscSystem.h"

#include <string>

class auAudioDevice_PlayStation2;

class tsSoundSystem {
 public:
  tsSoundSystem();
  ~tsSoundSystem();
  tsSoundSystem(const tsSoundSystem&) = delete;
  tsSoundSystem& operator=(const tsSoundSystem&) = delete;

  // What the shell loads at power-on: "libsd.irx", "modmidi.irx", the driver with a 448 heap.
  void LoadShellModules();
  // A started device over the fake driver (the shell's modules loaded first).
  auAudioDevice_PlayStation2* StartDevice();

  // The argument string the driver module was last started with.
  static std::string DriverArguments();

  tsDiscSystem disc;
};
