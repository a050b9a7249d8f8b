/*
 * Keeps a pointer into the report, so each read gives the current pressure.
 */
#include "foundation/input/IL_Playstation2PressureButton.h"

Playstation2PressureButton::Playstation2PressureButton(const qorString& name, const std::uint8_t* byte)
    : ilAxisInput(name), m_byte(byte) {}

Playstation2PressureButton::~Playstation2PressureButton() = default;
