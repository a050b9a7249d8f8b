// Pad 0 as a DualShock 2 whose sticks a test sets, read by a game input manager in the game's command mode
// over the sample symbol maps: the way walking tests drive player 0. Header-only.
#pragma once
#include "game/flow/input/GM_InputConfigUtil.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/input/GM_InputSymbols.h"
#include "game/flow/metagame/GM_Options.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_State.h"
#include "tests/support/TS_Input.h"
#include "tests/support/TS_PadSource.h"
#include "tests/support/TS_SymbolMaps.h"

#include <cstdint>

namespace testsupport {

// The pad bit of a controller part the symbol maps bind a command to.
inline std::uint16_t PadBit(int part) {
  switch (part) {
    case gmInputPart_Left: return platform::pad::kLeft;
    case gmInputPart_Right: return platform::pad::kRight;
    case gmInputPart_Up: return platform::pad::kUp;
    case gmInputPart_Down: return platform::pad::kDown;
    case gmInputPart_Square: return platform::pad::kSquare;
    case gmInputPart_Circle: return platform::pad::kCircle;
    case gmInputPart_Triangle: return platform::pad::kTriangle;
    case gmInputPart_Cross: return platform::pad::kCross;
    case gmInputPart_Start: return platform::pad::kStart;
    case gmInputPart_Select: return platform::pad::kSelect;
    case gmInputPart_L1: return platform::pad::kL1;
    case gmInputPart_L2: return platform::pad::kL2;
    case gmInputPart_L3: return platform::pad::kL3;
    case gmInputPart_R1: return platform::pad::kR1;
    case gmInputPart_R2: return platform::pad::kR2;
    case gmInputPart_R3: return platform::pad::kR3;
    default: return 0;
  }
}

class GameCommandPad {
 public:
  static constexpr float kStep = 1.0f / 30.0f;

  // Starts the options and the input manager in command mode 2 and lets the pad settle for 12 frames.
  void Start() {
    ts::WriteSampleSymbolMaps(environment);
    gmInputConfigUtil::InitConfigMaps();
    gmOptions::Startup();
    pads.pads[0].kind = platform::pad::Kind::DualShock2;
    input.Startup(gmInputManagerSymbolMapConversion_TextOnly);
    input.SetCommandMode(2);
    for (int i = 0; i < 12; ++i) Frame();
  }
  void Stop() {
    input.Shutdown();
    gmOptions::Shutdown();
  }
  // One game frame: two display refreshes, the pads read, the input updated.
  void Frame() {
    gxPerformanceManager::CountDisplayRefresh();
    gxPerformanceManager::CountDisplayRefresh();
    platform::pad::SetFrame(++frame);
    input.Update(kStep);
  }

  PadPortEnvironment environment;
  PadSource pads;
  gmInputManager input;
  unsigned frame = 0;
};

}  // namespace testsupport
