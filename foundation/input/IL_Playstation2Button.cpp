/*
 * Tests the masked bit of the current report byte on each call.
 */
#include "foundation/input/IL_Playstation2Button.h"

Playstation2Button::Playstation2Button(const qorString& name, const std::uint8_t* byte, std::uint8_t mask)
    : ilButtonInput(name), m_byte(byte), m_mask(mask) {}

Playstation2Button::~Playstation2Button() = default;

bool Playstation2Button::IsDown() const {
  return (*m_byte & m_mask) != 0;
}
