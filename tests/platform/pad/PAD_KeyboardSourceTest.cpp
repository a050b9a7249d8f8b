/*
 * Feeds hand-made SDL events to the keyboard source and checks the pad state it reports, with no
 * window or event queue involved. Key presses and releases go in through HandleEvent, the source
 * keeps which keys are down, and Read turns that into buttons, stick bytes and pressures. The
 * tests cover single keys, combinations, opposite keys, auto-repeat and loss of focus. A
 * KeyboardSource is made anew for each test, and for each key in the table, so no held key carries
 * over.
 */
#include "platform/pad/PAD_KeyboardSource.h"

#include "platform/pad/PAD_State.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

using platform::pad::KeyboardSource;
using platform::pad::Kind;
using platform::pad::State;

namespace keyboardsourcetest {

// Sets the type, the state and the repeat flag to agree with each other, as in a real SDL key
// event. The rest of the event stays zero, so a test can rely only on the scancode to identify the
// key.
SDL_Event Key(Uint32 type, SDL_Scancode key, bool repeat = false) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = key;
  event.key.repeat = repeat ? 1 : 0;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return event;
}

SDL_Event FocusLost() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return event;
}

State Port0(KeyboardSource& keyboard) {
  State state;
  keyboard.Read(0, 0, state);
  return state;
}

// Marks a key without a pressure or stick byte. The loops count from 0, so -1 matches no index and
// each byte is then expected at rest.
constexpr int kNone = -1;

}  // namespace keyboardsourcetest

using namespace keyboardsourcetest;

TEST(KeyboardSource, EachKeyHoldsItsButtonOrPushesItsStick) {
  struct Case {
    SDL_Scancode key;
    std::uint16_t button;
    int pressure;  // index of the button's pressure byte
    // Indexes 0 and 1 are the right stick's X and Y, 2 and 3 the left stick's. A push goes
    // straight to the end of the range, 0 or 255.
    int axis;      // stick byte the key pushes
    std::uint8_t value;
  } cases[] = {
      {SDL_SCANCODE_UP, platform::pad::kUp, 2, kNone, 0},
      {SDL_SCANCODE_DOWN, platform::pad::kDown, 3, kNone, 0},
      {SDL_SCANCODE_LEFT, platform::pad::kLeft, 1, kNone, 0},
      {SDL_SCANCODE_RIGHT, platform::pad::kRight, 0, kNone, 0},
      {SDL_SCANCODE_R, platform::pad::kTriangle, 4, kNone, 0},
      {SDL_SCANCODE_E, platform::pad::kCircle, 5, kNone, 0},
      {SDL_SCANCODE_SPACE, platform::pad::kCross, 6, kNone, 0},
      {SDL_SCANCODE_Q, platform::pad::kSquare, 7, kNone, 0},
      {SDL_SCANCODE_LSHIFT, platform::pad::kL1, 8, kNone, 0},
      {SDL_SCANCODE_RSHIFT, platform::pad::kR1, 9, kNone, 0},
      {SDL_SCANCODE_LCTRL, platform::pad::kL2, 10, kNone, 0},
      {SDL_SCANCODE_RCTRL, platform::pad::kR2, 11, kNone, 0},
      {SDL_SCANCODE_F, platform::pad::kL3, kNone, kNone, 0},
      {SDL_SCANCODE_H, platform::pad::kR3, kNone, kNone, 0},
      {SDL_SCANCODE_RETURN, platform::pad::kStart, kNone, kNone, 0},
      {SDL_SCANCODE_BACKSPACE, platform::pad::kSelect, kNone, kNone, 0},
      {SDL_SCANCODE_J, 0, kNone, 0, 0},
      {SDL_SCANCODE_L, 0, kNone, 0, 255},
      {SDL_SCANCODE_I, 0, kNone, 1, 0},
      {SDL_SCANCODE_K, 0, kNone, 1, 255},
      {SDL_SCANCODE_A, 0, kNone, 2, 0},
      {SDL_SCANCODE_D, 0, kNone, 2, 255},
      {SDL_SCANCODE_W, 0, kNone, 3, 0},
      {SDL_SCANCODE_S, 0, kNone, 3, 255},
  };
  // Collects the bits of the table's buttons. Sixteen keys with one bit each must fill all 16
  // bits, so a button dropped from the table shows up as a gap in 0xFFFF.
  std::uint16_t everyButton = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    KeyboardSource keyboard;
    keyboard.HandleEvent(Key(SDL_KEYDOWN, c.key));
    State held = Port0(keyboard);
    EXPECT_EQ(held.kind, Kind::DualShock2);
    EXPECT_EQ(held.buttons, c.button);
    for (int i = 0; i < platform::pad::kAxisCount; ++i)
      EXPECT_EQ(held.axes[i], i == c.axis ? c.value : platform::pad::kAxisCentre) << "axis " << i;
    for (int i = 0; i < platform::pad::kPressureCount; ++i)
      EXPECT_EQ(held.pressures[i], i == c.pressure ? 255 : 0) << "pressure " << i;
    everyButton |= c.button;

    keyboard.HandleEvent(Key(SDL_KEYUP, c.key));
    State released = Port0(keyboard);
    EXPECT_EQ(released.kind, Kind::DualShock2) << "the keyboard pad stays plugged in";
    EXPECT_EQ(released.buttons, 0);
    for (int i = 0; i < platform::pad::kAxisCount; ++i) EXPECT_EQ(released.axes[i], platform::pad::kAxisCentre);
  }
  EXPECT_EQ(everyButton, 0xFFFF) << "every pad button has a key";
}

// Two buttons and two stick directions are held at once, so a key that overwrote the state instead
// of adding to it would lose the ones before it.
TEST(KeyboardSource, KeysCombine) {
  KeyboardSource keyboard;
  for (SDL_Scancode key : {SDL_SCANCODE_SPACE, SDL_SCANCODE_UP, SDL_SCANCODE_W, SDL_SCANCODE_L})
    keyboard.HandleEvent(Key(SDL_KEYDOWN, key));
  State state = Port0(keyboard);
  EXPECT_EQ(state.buttons, platform::pad::kCross | platform::pad::kUp);
  EXPECT_EQ(state.axes[0], 255);
  EXPECT_EQ(state.axes[3], 0);
  EXPECT_EQ(state.pressures[2], 255);
  EXPECT_EQ(state.pressures[6], 255);
}

TEST(KeyboardSource, OppositeKeysTogetherCentreTheStick) {
  KeyboardSource keyboard;
  keyboard.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
  keyboard.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
  keyboard.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  keyboard.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_S));
  // Opposite directions cancel to 128, rather than the later key winning. Both keys still count as
  // held, which the releases below depend on.
  State both = Port0(keyboard);
  EXPECT_EQ(both.axes[2], 128);
  EXPECT_EQ(both.axes[3], 128);
  // One key of each pair is let go, the first pressed on one axis and the last pressed on the
  // other, so the result cannot depend on the order of the presses.
  keyboard.HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_A));
  keyboard.HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_S));
  State one = Port0(keyboard);
  EXPECT_EQ(one.axes[2], 255) << "D alone again";
  EXPECT_EQ(one.axes[3], 0) << "W alone again";
}

// A repeat event is ignored whether or not its key is down. Presses are not counted either: after
// a press and a repeat, a single release is enough to clear the button.
TEST(KeyboardSource, RepeatsNeverPressAKey) {
  KeyboardSource keyboard;
  keyboard.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true));
  EXPECT_EQ(Port0(keyboard).buttons, 0) << "a repeat with no press before it";

  keyboard.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  keyboard.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true));
  keyboard.HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_SPACE));
  EXPECT_EQ(Port0(keyboard).buttons, 0) << "one release ends a repeated press";
}

TEST(KeyboardSource, LosingFocusReleasesEverything) {
  KeyboardSource keyboard;
  keyboard.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  keyboard.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
  // No key-up events follow, since the window stops getting them once it loses focus. Without the
  // release here, Cross and the left stick would stay stuck.
  keyboard.HandleEvent(FocusLost());
  State state = Port0(keyboard);
  EXPECT_EQ(state.buttons, 0);
  EXPECT_EQ(state.axes[2], 128);
  EXPECT_EQ(state.pressures[6], 0);
  // Still held while the window was away, the key keeps repeating when focus returns.
  keyboard.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true));
  EXPECT_EQ(Port0(keyboard).buttons, 0);
}

// The key is held while port 1 is read, so the empty result shows that the keyboard feeds port 0
// alone.
TEST(KeyboardSource, Port1IsEmpty) {
  KeyboardSource keyboard;
  keyboard.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  State state;
  keyboard.Read(0, 1, state);
  EXPECT_EQ(state.kind, Kind::None);
  EXPECT_EQ(state.buttons, 0);
}
