/*
 * Keeps a pointer into the report, which must outlive the axis.
 */
#include "foundation/input/IL_GunPositionAxis.h"

GunPositionAxis::GunPositionAxis(const qorString& name, const std::uint8_t* bytes)
    : ilAxisInput(name), m_bytes(bytes) {}

GunPositionAxis::~GunPositionAxis() = default;

// Bytes 1 and 64 give 256 + 64 = 320.
int GunPositionAxis::RawValue() const {
  return m_bytes[0] * 256 + m_bytes[1];
}
