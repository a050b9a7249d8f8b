// The keyboard as a Dual Shock 2 on port 0, for play without a game controller: the keys held in the game
// window, as SDL reports them, become buttons, sticks and full pressures. Port 1 stays empty.
#pragma once
#include "platform/pad/PAD_Source.h"

#include <bitset>

union SDL_Event;

namespace platform::pad {

class KeyboardSource : public Source {
 public:
  // Key presses and releases (by scancode; repeats ignored) and the window losing focus, which releases
  // every key: the key-up of a key let go elsewhere never arrives.
  void HandleEvent(const SDL_Event& event);
  // Lets go of every key.
  void ReleaseAll();

  void Read(unsigned frame, int port, State& state) override;

 private:
  static constexpr int kScancodeCount = 512;  // SDL_NUM_SCANCODES
  std::bitset<kScancodeCount> m_held;
};

}  // namespace platform::pad
