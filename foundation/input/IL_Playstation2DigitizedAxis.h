// One direction of a stick byte as a button: held past a threshold (below it for a threshold under the
// centre, above it otherwise).
#pragma once
#include "foundation/input/IL_ButtonInput.h"

#include <cstdint>

class Playstation2DigitizedAxis : public ilButtonInput {
 public:
  Playstation2DigitizedAxis(const qorString& name, const std::uint8_t* byte, int threshold);
  ~Playstation2DigitizedAxis() override;
  bool IsDown() const override;

 private:
  const std::uint8_t* m_byte;
  int m_threshold;
};
