// The pad's 32-byte report as the controller sends it: status, mode and data length, active-low buttons,
// sticks and pressures. Also the mode ids the pad library reports for each kind.
#pragma once
#include <cstdint>

namespace platform::pad {

struct State;
enum class Kind : std::uint8_t;

class Report {
 public:
  static constexpr int kSize = 32;

  // The current mode id (the report's high nibble of byte 1) of a controller of `kind`; `analogMode`
  // is the main mode an analog pad was switched to. 0 for no controller.
  static int ModeId(Kind kind, bool analogMode);
  // The mode the controller can be switched to beyond its current one (7 for the analog pads), else 0.
  static int ExtendedModeId(Kind kind);
  // Fills the 32 bytes for `state`; `pressureMode` adds the twelve pressure bytes (analog pads only).
  static void Fill(const State& state, bool analogMode, bool pressureMode, std::uint8_t* out);
};

}  // namespace platform::pad
