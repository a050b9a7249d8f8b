// A button that the pad reports as an analog byte (the NeGcon's I and II): held from half-way on.
#pragma once
#include "foundation/input/IL_ButtonInput.h"

#include <cstdint>

class Playstation2AnalogButton : public ilButtonInput {
 public:
  Playstation2AnalogButton(const qorString& name, const std::uint8_t* byte);
  ~Playstation2AnalogButton() override;
  bool IsDown() const override;

 private:
  const std::uint8_t* m_byte;
};
