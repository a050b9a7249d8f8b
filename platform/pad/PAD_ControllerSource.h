// SDL2 game controllers as Dual Shock 2 pads: the first on port 0, the second on port 1, plugged in and out
// while the game runs. The analog triggers give the L2/R2 pressures; the game's motors drive the rumble.
#pragma once
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_Source.h"

#include <cstdint>

union SDL_Event;

namespace platform::pad {

class ControllerSource : public Source {
 public:
  ~ControllerSource() override;

  // Opens the game controllers present now for the free ports, in SDL's device order (SDL's game-controller
  // subsystem must be running). A port keeps its controller until it is unplugged; a third one waits
  // until a port is free.
  void OpenPresent();
  // Closes every controller; call before SDL's game-controller subsystem stops.
  void CloseAll();
  // Controllers plugged in (SDL_CONTROLLERDEVICEADDED) and out (SDL_CONTROLLERDEVICEREMOVED).
  void HandleEvent(const SDL_Event& event);

  void Read(unsigned frame, int port, State& state) override;
  // Sends the motors to the port's controller when they differ from what it was last sent.
  void Rumble(int port, bool fast, std::uint8_t slow) override;

 private:
  struct Port {
    std::int32_t instance = -1;  // SDL joystick instance id; -1 no controller
    bool fast = false;           // the motors as last sent
    std::uint8_t slow = 0;
  };

  void ClosePort(Port& port);

  Port m_ports[kPortCount];
};

}  // namespace platform::pad
