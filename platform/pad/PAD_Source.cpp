/*
 * Gives sources a default Rumble that ignores the motors.
 */
#include "platform/pad/PAD_Source.h"

namespace platform::pad {

Source::~Source() = default;

void Source::Rumble(int, bool, std::uint8_t) {}

}  // namespace platform::pad
