// The pads of a played game: port 0 is the first game controller, or the keyboard while there is none;
// port 1 is the second game controller. SDL's events are pumped once per game frame, at the first read.
#pragma once
#include "platform/pad/PAD_ControllerSource.h"
#include "platform/pad/PAD_KeyboardSource.h"
#include "platform/pad/PAD_Source.h"

#include <cstdint>

union SDL_Event;

namespace platform::host {

class PadSources : public platform::pad::Source {
 public:
  ~PadSources() override;

  // Starts SDL's game-controller and event subsystems (no display needed), opens the controllers present
  // and starts taking SDL's events. False, after a debug line, when SDL cannot start: the keyboard alone
  // is left, and it sees no events unless the window back end starts SDL's events itself.
  bool Start();
  // Closes the controllers and stops what Start started.
  void Stop();
  // The program's pad sources, started and made the pad library's source.
  static PadSources& Install();

  void Read(unsigned frame, int port, platform::pad::State& state) override;
  void Rumble(int port, bool fast, std::uint8_t slow) override;

 private:
  static void HandleEvent(void* context, const SDL_Event& event);

  platform::pad::KeyboardSource m_keyboard;
  platform::pad::ControllerSource m_controllers;
  bool m_started = false;
  bool m_listening = false;
  bool m_pumped = false;
  unsigned m_pumpedFrame = 0;
};

}  // namespace platform::host
