/*
 * Passes the report bytes on to the shared two-byte reader.
 */
#include "foundation/input/IL_GunPositionXAxis.h"

GunPositionXAxis::GunPositionXAxis(const qorString& name, const std::uint8_t* bytes) : GunPositionAxis(name, bytes) {}

GunPositionXAxis::~GunPositionXAxis() = default;
