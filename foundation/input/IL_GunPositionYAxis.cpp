/*
 * Passes the report bytes on to the shared two-byte reader.
 */
#include "foundation/input/IL_GunPositionYAxis.h"

GunPositionYAxis::GunPositionYAxis(const qorString& name, const std::uint8_t* bytes) : GunPositionAxis(name, bytes) {}

GunPositionYAxis::~GunPositionYAxis() = default;
