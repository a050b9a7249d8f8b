#include "foundation/input/IL_Playstation2DigitizedAxis.h"

namespace {

// Thresholds below this look at the low side of the byte.
constexpr int kDigitizedAxisLowSideBelow = 129;

}  // namespace

Playstation2DigitizedAxis::Playstation2DigitizedAxis(const qorString& name, const std::uint8_t* byte, int threshold)
    : ilButtonInput(name), m_byte(byte), m_threshold(threshold) {}

Playstation2DigitizedAxis::~Playstation2DigitizedAxis() = default;

bool Playstation2DigitizedAxis::IsDown() const {
  if (m_threshold < kDigitizedAxisLowSideBelow) return *m_byte < m_threshold;
  return *m_byte > m_threshold;
}
