// A pad button: one bit of a byte of the pad report.
#pragma once
#include "foundation/input/IL_ButtonInput.h"

#include <cstdint>

class Playstation2Button : public ilButtonInput {
 public:
  Playstation2Button(const qorString& name, const std::uint8_t* byte, std::uint8_t mask);
  ~Playstation2Button() override;
  bool IsDown() const override;

 private:
  const std::uint8_t* m_byte;
  std::uint8_t m_mask;
};
