// What a controller on one pad port is doing at one moment, as a back end (script, keyboard, game
// controller) describes it; the pad library turns it into the 32-byte report.
#pragma once
#include <cstdint>

namespace platform::pad {

// The controller kinds the host can present on a port.
enum class Kind : std::uint8_t {
  None,        // nothing plugged in
  Digital,     // digital pad, no actuators
  DualShock,   // analog pad with two motors
  DualShock2,  // analog pad with two motors and pressure-sensitive buttons
  Joystick,
  NeGcon,
  Gun,
};

// Held-button bits: the low byte is report byte 2, the high byte report byte 3 (set = held here; the
// report itself is active-low).
enum Button : std::uint16_t {
  kSelect = 0x0001,
  kL3 = 0x0002,
  kR3 = 0x0004,
  kStart = 0x0008,
  kUp = 0x0010,
  kRight = 0x0020,
  kDown = 0x0040,
  kLeft = 0x0080,
  kL2 = 0x0100,
  kR2 = 0x0200,
  kL1 = 0x0400,
  kR1 = 0x0800,
  kTriangle = 0x1000,
  kCircle = 0x2000,
  kCross = 0x4000,
  kSquare = 0x8000,
};

constexpr int kAxisCount = 4;
constexpr int kPressureCount = 12;
constexpr std::uint8_t kAxisCentre = 128;

struct State {
  Kind kind = Kind::None;
  std::uint16_t buttons = 0;
  // Report bytes 4 to 7: right X, right Y, left X, left Y (on the gun: X high, X low, Y high, Y low).
  std::uint8_t axes[kAxisCount] = {kAxisCentre, kAxisCentre, kAxisCentre, kAxisCentre};
  // Report bytes 8 to 19: Right, Left, Up, Down, Triangle, Circle, Cross, Square, L1, R1, L2, R2.
  std::uint8_t pressures[kPressureCount] = {};

  // Pressure 255 for every held button that has a pressure byte, 0 for the rest.
  void PressuresFromButtons();
};

// The held-button bit behind each pressure byte, in report order.
extern const std::uint16_t kPressureButtons[kPressureCount];

}  // namespace platform::pad
