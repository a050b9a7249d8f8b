#include "platform/pad/PAD_State.h"

namespace platform::pad {

const std::uint16_t kPressureButtons[kPressureCount] = {
    kRight, kLeft, kUp, kDown, kTriangle, kCircle, kCross, kSquare, kL1, kR1, kL2, kR2,
};

// Select, Start, L3 and R3 have no entry in kPressureButtons, so holding them sets no pressure.
void State::PressuresFromButtons() {
  for (int i = 0; i < kPressureCount; ++i) pressures[i] = (buttons & kPressureButtons[i]) ? 255 : 0;
}

}  // namespace platform::pad
