/*
 * Compares the current report byte with a fixed limit on each call.
 */
#include "foundation/input/IL_Playstation2AnalogButton.h"

namespace {

// A byte of 128 still reads as released.
constexpr int kAnalogButtonHeldFrom = 129;

}  // namespace

Playstation2AnalogButton::Playstation2AnalogButton(const qorString& name, const std::uint8_t* byte)
    : ilButtonInput(name), m_byte(byte) {}

Playstation2AnalogButton::~Playstation2AnalogButton() = default;

bool Playstation2AnalogButton::IsDown() const {
  return *m_byte >= kAnalogButtonHeldFrom;
}
