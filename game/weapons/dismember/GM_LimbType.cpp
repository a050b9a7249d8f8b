/*
 * Holds the table of limb types and looks rows up by value or by name. A row's position is its
 * LimbType value, so the enum and the table must change together.
 */
#include "game/weapons/dismember/GM_LimbType.h"

#include <cstring>

namespace {

// Name, mass, radius, by value.
constexpr gmLimbTypeInfo c_limbTypes[LimbType_Count] = {
    {"LimbType_Light_Start", 1.0f, 0.001f},
    {"head", 70.0f, 0.35f},
    {"leftArm", 80.0f, 0.525f},
    {"rightArm", 80.0f, 0.525f},
    {"leftLeg", 90.0f, 0.8f},
    {"rightLeg", 90.0f, 0.8f},
    {"body", 100.0f, 0.6f},
    {"largeDropShipPart", 900.0f, 30.0f},
    {"smallDropShipPart", 500.0f, 10.0f},
    {"LimbType_Light_End", 1.0f, 0.001f},
    {"LimbType_Heavy_Start", 1.0f, 0.001f},
    {"heavy_head", 70.0f, 0.35f},
    {"heavy_leftArm", 80.0f, 0.525f},
    {"heavy_rightArm", 80.0f, 0.525f},
    {"heavy_leftLeg", 90.0f, 0.8f},
    {"heavy_rightLeg", 90.0f, 0.8f},
    {"heavy_body", 100.0f, 0.6f},
    {"heavy_largeDropShipPart", 900.0f, 30.0f},
    {"heavy_smallDropShipPart", 500.0f, 10.0f},
    {"LimbType_Heavy_End", 1.0f, 0.001f},
};

}  // namespace

// No range check: the type must be from 0 to 19, which callers test first.
const gmLimbTypeInfo& gmLimbTypeInfo::Get(int type) {
  return c_limbTypes[type];
}

// The match is case-sensitive and the name must not be null. The start and end marker rows can
// match too: "LimbType_Light_End" gives 9.
int gmLimbTypeInfo::FromName(const char* name) {
  for (int type = 0; type < LimbType_Count; ++type)
    if (std::strcmp(c_limbTypes[type].name, name) == 0) return type;
  return -1;
}
