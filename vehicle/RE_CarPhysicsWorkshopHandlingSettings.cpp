/*
 * Fills a handling with its default values, which a workshop later clamps to its own limits.
 */
#include "vehicle/RE_CarPhysicsWorkshopHandlingSettings.h"

namespace {

constexpr float kBrakeBalance = 0.54f;
constexpr float kWingAngle = -0.34906584f;  // -20 degrees
constexpr float kSuspensionMultiplier = 0.955f;
constexpr float kFinalDriveMultiplier = 1.0f;

}  // namespace

reCarPhysicsWorkshopHandlingSettings::reCarPhysicsWorkshopHandlingSettings() {
  SetToDefaultHandling(3);
}

void reCarPhysicsWorkshopHandlingSettings::SetToDefaultHandling(reCarHandling handling) {
  absEnabled = handling != 2;
  // Handlings 0 to 2 give 0; 3 and any other number give 2.
  tractionControlSetting = handling == 0 || handling == 1 || handling == 2 ? 0 : 2;
  values[Value_BrakeBalance] = kBrakeBalance;
  values[Value_FrontWingAngle] = kWingAngle;
  values[Value_RearWingAngle] = kWingAngle;
  // Stops at 10 because entry 11, the final drive, has its own default.
  for (int i = 3; i <= 10; ++i) values[i] = handling == 3 ? 1.0f : kSuspensionMultiplier;
  values[11] = kFinalDriveMultiplier;
}
