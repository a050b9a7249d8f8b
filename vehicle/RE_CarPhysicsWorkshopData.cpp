/*
 * Reads a minimum and maximum for each tunable quantity and publishes itself as the instance that
 * workshops copy their limits from. Load runs Serialise over the file, pairing kLimitKeys with the
 * limits by index, then changes the wing angles' units. A limit altered after a workshop is built
 * does not reach that workshop's copy.
 */
#include "vehicle/RE_CarPhysicsWorkshopData.h"

#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "foundation/support/QOR_FatalError.h"
#include "vehicle/RE_CarStaticData.h"
#include "vehicle/RE_GlobalSettings.h"
#include "vehicle/RE_VehicleFile.h"

#include <vector>

reCarPhysicsWorkshopData* reCarPhysicsWorkshopData::s_instance = nullptr;

namespace {

// The file's keys in the order of the limits.
const char* const kLimitKeys[reCarPhysicsWorkshopData::Limit_Count] = {
    "wingAngleFrontLimits",
    "wingAngleRearLimits",
    "brakeBalanceLimits",
    "suspensionFrontStiffnessMultiplierLimits",
    "suspensionRearStiffnessMultiplierLimits",
    "suspensionFrontCompressionMultiplierLimits",
    "suspensionRearCompressionMultiplierLimits",
    "suspensionFrontReboundMultiplierLimits",
    "suspensionRearReboundMultiplierLimits",
    "suspensionFrontRollbarStiffnessMultiplierLimits",
    "suspensionRearRollbarStiffnessMultiplierLimits",
    "finalDriveRatioMultiplierLimits",
    "engineTorqueMultiplierLimits",
    "brakeDeaccelMultiplierLimits",
    "gripMultiplierLimits",
    "wingLiftDragRatioMultiplierLimits",
    "launchControlLimits",
};

}  // namespace

reCarPhysicsWorkshopData::reCarPhysicsWorkshopData() {
  s_instance = this;
  SetZero();
}

reCarPhysicsWorkshopData::~reCarPhysicsWorkshopData() {
  // Only the current instance clears the pointer, so destroying an older one leaves a newer one
  // reachable.
  if (s_instance == this) s_instance = nullptr;
}

void reCarPhysicsWorkshopData::SetZero() {
  version = 0;
  for (mlVector2D& limit : limits) {
    limit.x = 0.0f;
    limit.y = 0.0f;
  }
}

bool reCarPhysicsWorkshopData::Load(const qorString& fileName) {
  const bool result = reVehicleFile::LoadSmall(fileName, [this](pkSerialiser& s) { return Serialise(s); });
  // Wing limits are degrees in the file, but handlings hold radians: -20 becomes -0.349. The other
  // limits stay as read.
  for (int i : {Limit_FrontWingAngle, Limit_RearWingAngle}) {
    limits[i].x *= reCarStaticData::kDegreesToRadians;
    limits[i].y *= reCarStaticData::kDegreesToRadians;
  }
  return result;
}

bool reCarPhysicsWorkshopData::Serialise(pkSerialiser& serialiser) {
  reVehicleFile::Value(serialiser, "version", version);
  for (int i = 0; i < Limit_Count; ++i) reVehicleFile::Value(serialiser, kLimitKeys[i], limits[i]);
  return true;
}
