/*
 * Keeps the set of scancodes held down and, when port 0 is read, turns it into a pad state through
 * the table kKeyboardKeys. HandleEvent and ReleaseAll change the set; Read only looks at it, so a
 * held key counts in each read until its release or a loss of focus.
 */
#include "platform/pad/PAD_KeyboardSource.h"

#include "platform/pad/PAD_State.h"

#include <SDL.h>

namespace platform::pad {

namespace {

// Stick axes in report order (State::axes).
constexpr int kKeyboardRightX = 0;
constexpr int kKeyboardRightY = 1;
constexpr int kKeyboardLeftX = 2;
constexpr int kKeyboardLeftY = 3;
// Lies outside the axis indices 0 to 3, so it must be tested for before an axis is used as an
// index.
constexpr int kKeyboardNoAxis = -1;

// A key either holds a button or pushes one stick axis fully one way (-1 left/up, +1 right/down).
struct KeyboardKey {
  SDL_Scancode key;
  std::uint16_t button;
  int axis;
  int toward;
};

// The keyboard layout; README.md ("Controllers") shows the same table.
const KeyboardKey kKeyboardKeys[] = {
    {SDL_SCANCODE_UP, kUp, kKeyboardNoAxis, 0},        {SDL_SCANCODE_DOWN, kDown, kKeyboardNoAxis, 0},
    {SDL_SCANCODE_LEFT, kLeft, kKeyboardNoAxis, 0},    {SDL_SCANCODE_RIGHT, kRight, kKeyboardNoAxis, 0},
    {SDL_SCANCODE_W, 0, kKeyboardLeftY, -1},           {SDL_SCANCODE_S, 0, kKeyboardLeftY, +1},
    {SDL_SCANCODE_A, 0, kKeyboardLeftX, -1},           {SDL_SCANCODE_D, 0, kKeyboardLeftX, +1},
    {SDL_SCANCODE_I, 0, kKeyboardRightY, -1},          {SDL_SCANCODE_K, 0, kKeyboardRightY, +1},
    {SDL_SCANCODE_J, 0, kKeyboardRightX, -1},          {SDL_SCANCODE_L, 0, kKeyboardRightX, +1},
    {SDL_SCANCODE_SPACE, kCross, kKeyboardNoAxis, 0},  {SDL_SCANCODE_E, kCircle, kKeyboardNoAxis, 0},
    {SDL_SCANCODE_Q, kSquare, kKeyboardNoAxis, 0},     {SDL_SCANCODE_R, kTriangle, kKeyboardNoAxis, 0},
    {SDL_SCANCODE_LSHIFT, kL1, kKeyboardNoAxis, 0},    {SDL_SCANCODE_LCTRL, kL2, kKeyboardNoAxis, 0},
    {SDL_SCANCODE_RSHIFT, kR1, kKeyboardNoAxis, 0},    {SDL_SCANCODE_RCTRL, kR2, kKeyboardNoAxis, 0},
    {SDL_SCANCODE_F, kL3, kKeyboardNoAxis, 0},         {SDL_SCANCODE_H, kR3, kKeyboardNoAxis, 0},
    {SDL_SCANCODE_RETURN, kStart, kKeyboardNoAxis, 0}, {SDL_SCANCODE_BACKSPACE, kSelect, kKeyboardNoAxis, 0},
};

// Stick bytes for a net push of -1, 0 or +1: full deflection or the centre.
constexpr std::uint8_t kKeyboardStickMin = 0;
constexpr std::uint8_t kKeyboardStickMax = 255;

}  // namespace

void KeyboardSource::HandleEvent(const SDL_Event& event) {
  // Every scancode in the key table must fit in m_held, because std::bitset::test throws for a
  // position outside the set.
  static_assert(SDL_NUM_SCANCODES <= kScancodeCount, "the held-key set is too small for SDL's scancodes");
  switch (event.type) {
    case SDL_KEYDOWN:
      // The range is checked before the set is touched, since std::bitset::set throws too.
      if (event.key.repeat == 0 && event.key.keysym.scancode < kScancodeCount) m_held.set(event.key.keysym.scancode);
      break;
    case SDL_KEYUP:
      if (event.key.keysym.scancode < kScancodeCount) m_held.reset(event.key.keysym.scancode);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      break;
    default:
      break;
  }
}

void KeyboardSource::ReleaseAll() {
  m_held.reset();
}

void KeyboardSource::Read(unsigned, int port, State& state) {
  // The state for another port is left as the caller made it.
  if (port != 0) return;
  state.kind = Kind::DualShock2;
  int push[kAxisCount] = {};
  for (const KeyboardKey& k : kKeyboardKeys) {
    if (!m_held.test(k.key)) continue;
    // Stick keys carry button 0, so they change nothing here.
    state.buttons |= k.button;
    // Opposite keys cancel: A and D together give -1 + 1 = 0, the centre, while A alone gives -1
    // and so the byte 0.
    if (k.axis != kKeyboardNoAxis) push[k.axis] += k.toward;
  }
  // Each axis ends at 0, the centre or 255, with no position between them, and an axis with no key
  // held must still be written as centred.
  for (int i = 0; i < kAxisCount; ++i)
    state.axes[i] = push[i] < 0 ? kKeyboardStickMin : push[i] > 0 ? kKeyboardStickMax : kAxisCentre;
  state.PressuresFromButtons();
}

}  // namespace platform::pad
