// Where the pad library's controllers come from: a script, the keyboard or a host game controller.
#pragma once
#include <cstdint>

namespace platform::pad {

struct State;

class Source {
 public:
  virtual ~Source();
  // The controller on `port` (0 or 1) during game frame `frame`. `state` arrives default-initialised.
  virtual void Read(unsigned frame, int port, State& state) = 0;
  // The motors as the game last set them: fast motor on or off, slow motor speed 0 to 255.
  virtual void Rumble(int port, bool fast, std::uint8_t slow);
};

}  // namespace platform::pad
