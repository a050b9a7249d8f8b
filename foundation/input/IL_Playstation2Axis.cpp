/*
 * Stores only the byte's address, so later reports show through without copying.
 */
#include "foundation/input/IL_Playstation2Axis.h"

Playstation2Axis::Playstation2Axis(const qorString& name, const std::uint8_t* byte)
    : ilAxisWithDeadZoneInput(name), m_byte(byte) {}

Playstation2Axis::~Playstation2Axis() = default;
