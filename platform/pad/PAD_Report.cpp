#include "platform/pad/PAD_Report.h"

#include "platform/pad/PAD_State.h"

#include <cstring>

namespace platform::pad {

namespace {

// Mode ids (high nibble of report byte 1).
constexpr int kModeNeGcon = 2;
constexpr int kModeDigital = 4;
constexpr int kModeJoystick = 5;
constexpr int kModeGun = 6;
constexpr int kModeAnalog = 7;

// 16-bit data words after the first two bytes (low nibble of report byte 1).
constexpr int kWordsDigital = 1;   // the two button bytes
constexpr int kWordsAnalog = 3;    // buttons and four axis bytes
constexpr int kWordsPressure = 9;  // buttons, axes and twelve pressure bytes

constexpr std::uint8_t kStatusOk = 0;

bool ReportIsAnalogPad(Kind kind) {
  return kind == Kind::DualShock || kind == Kind::DualShock2;
}

}  // namespace

int Report::ModeId(Kind kind, bool analogMode) {
  switch (kind) {
    case Kind::None:
      return 0;
    case Kind::Digital:
      return kModeDigital;
    case Kind::DualShock:
    case Kind::DualShock2:
      return analogMode ? kModeAnalog : kModeDigital;
    case Kind::Joystick:
      return kModeJoystick;
    case Kind::NeGcon:
      return kModeNeGcon;
    case Kind::Gun:
      return kModeGun;
  }
  return 0;
}

int Report::ExtendedModeId(Kind kind) {
  return ReportIsAnalogPad(kind) ? kModeAnalog : 0;
}

void Report::Fill(const State& state, bool analogMode, bool pressureMode, std::uint8_t* out) {
  std::memset(out, 0, kSize);
  const int mode = ModeId(state.kind, analogMode);
  int words = kWordsAnalog;
  if (mode == kModeDigital)
    words = kWordsDigital;
  else if (pressureMode && state.kind == Kind::DualShock2)
    words = kWordsPressure;
  out[0] = kStatusOk;
  out[1] = static_cast<std::uint8_t>(mode << 4 | words);
  out[2] = static_cast<std::uint8_t>(~state.buttons & 0xFF);
  out[3] = static_cast<std::uint8_t>(~state.buttons >> 8 & 0xFF);
  if (words >= kWordsAnalog) std::memcpy(out + 4, state.axes, kAxisCount);
  if (words >= kWordsPressure) std::memcpy(out + 8, state.pressures, kPressureCount);
}

}  // namespace platform::pad
