/*
 * Turns one car's tuning into the numbers its physics asks for: fuel, grip, drag, wear distance
 * and fuel efficiency. The constructor copies the limits out of the workshop data, so that data
 * must be loaded before a workshop is built. Handlings then pass through SetCurrentCarHandling,
 * which clamps their values to those limits. SetReferenceData ties the workshop to a car; the
 * drag, wear, efficiency and grip getters read that car's static data, so they need it called
 * first.
 */
#include "vehicle/RE_CarPhysicsWorkshop.h"

#include "foundation/support/QOR_FatalError.h"
#include "vehicle/RE_CarPhysics.h"
#include "vehicle/RE_CarPhysicsManager.h"
#include "vehicle/RE_CarPhysicsWorkshopData.h"
#include "vehicle/RE_CarStaticData.h"

#include <string>

reCarPhysicsWorkshop::reCarPhysicsWorkshop()
    : storedHandlings(nullptr), workshopData(reCarPhysicsWorkshopData::GetInstance()) {
  // SetZero deletes storedHandlings, so the pointer has to be null before this call. It also wipes
  // the limits, which is why they are filled in afterwards.
  SetZero();
  if (workshopData != nullptr) {
    for (int i = 0; i < kParameterCount; ++i) {
      parameters[i].minimum = workshopData->limits[i].x;
      parameters[i].maximum = workshopData->limits[i].y;
    }
    reCarPhysicsTuneableParameter* last[] = {&engineTorqueMultiplier, &brakeDeaccelMultiplier, &gripMultiplier,
                                             &wingLiftDragRatioMultiplier, &launchControl};
    // Only the limits are set here; these five keep level and value 0 until they are set from
    // outside.
    for (int i = 0; i < 5; ++i) {
      last[i]->minimum = workshopData->limits[reCarPhysicsWorkshopData::Limit_EngineTorque + i].x;
      last[i]->maximum = workshopData->limits[reCarPhysicsWorkshopData::Limit_EngineTorque + i].y;
    }
  }
  SetPlayerTuneableParametersToDefault();
}

reCarPhysicsWorkshop::~reCarPhysicsWorkshop() {
  delete[] storedHandlings;
}

void reCarPhysicsWorkshop::SetZero() {
  recordBrakeBalance = true;
  for (reCarPhysicsTuneableParameter& parameter : parameters) parameter = reCarPhysicsTuneableParameter();
  absEnabled = true;
  tractionControlSetting = 2;
  stabilityAssist = false;
  automaticGearbox = true;
  tyreType = 0;
  fuel = reCarPhysicsTuneableParameter();
  handling = 3;
  delete[] storedHandlings;
  storedHandlings = nullptr;
  engineTorqueMultiplier = reCarPhysicsTuneableParameter();
  brakeDeaccelMultiplier = reCarPhysicsTuneableParameter();
  gripMultiplier = reCarPhysicsTuneableParameter();
  wingLiftDragRatioMultiplier = reCarPhysicsTuneableParameter();
  launchControl = reCarPhysicsTuneableParameter();
  damageEnabled = false;
  tyreWearEnabled = false;
  wornDistanceMultiplier = 1.0f;
  fuelConsumption = 0;
  fuelEfficiencyMultiplier = 1.0f;
  staticData = nullptr;
  physics = nullptr;
}

void reCarPhysicsWorkshop::CreateStoredHandlings() {
  delete[] storedHandlings;
  storedHandlings = new reCarPhysicsWorkshopHandlingSettings[kStoredHandlings];
  for (int h = 0; h < kStoredHandlings; ++h) storedHandlings[h].SetToDefaultHandling(h);
}

void reCarPhysicsWorkshop::SetReferenceData(reCarStaticData* data, reCarPhysics* carPhysics) {
  staticData = data;
  physics = carPhysics;
  fuel.minimum = 0.0f;
  fuel.maximum = data->fuelTankCapacity;
  // The level is kept and the amount follows the new tank: level 0.5 with a capacity of 80 gives
  // 40.
  fuel.SetLevel(fuel.level);
  parameters[Parameter_FrontWingAngle].SetLevel(parameters[Parameter_FrontWingAngle].level);
  parameters[Parameter_RearWingAngle].SetLevel(parameters[Parameter_RearWingAngle].level);
  // The car's brake balance is used as a level between the limits: 0.25 within 0.4 to 0.8 gives
  // the value 0.5. With recordBrakeBalance set, that value also goes into the current stored
  // handling, so applying it again keeps the car's balance.
  parameters[Parameter_BrakeBalance].SetLevel(data->brakeBalance);
  if (storedHandlings != nullptr && recordBrakeBalance && handling >= 0 && handling < kStoredHandlings) {
    storedHandlings[handling].values[reCarPhysicsWorkshopHandlingSettings::Value_BrakeBalance] =
        parameters[Parameter_BrakeBalance].value;
  }
  for (int i = Parameter_BrakeBalance; i < kParameterCount; ++i) parameters[i].SetLevel(parameters[i].level);
}

void reCarPhysicsWorkshop::SetCurrentCarHandling(const reCarPhysicsWorkshopHandlingSettings& settings) {
  absEnabled = settings.absEnabled;
  tractionControlSetting = settings.tractionControlSetting;
  parameters[Parameter_BrakeBalance].SetValue(
      settings.values[reCarPhysicsWorkshopHandlingSettings::Value_BrakeBalance]);
  parameters[Parameter_FrontWingAngle].SetValue(
      settings.values[reCarPhysicsWorkshopHandlingSettings::Value_FrontWingAngle]);
  parameters[Parameter_RearWingAngle].SetValue(
      settings.values[reCarPhysicsWorkshopHandlingSettings::Value_RearWingAngle]);
  // From index 3 on both arrays share one order; the first three differ, hence the named copies
  // above.
  for (int i = 3; i < kParameterCount; ++i) parameters[i].SetValue(settings.values[i]);
}

void reCarPhysicsWorkshop::SetToDefaultCarHandling(reCarHandling newHandling) {
  reCarPhysicsWorkshopHandlingSettings defaults;
  defaults.SetToDefaultHandling(newHandling);
  SetCurrentCarHandling(defaults);
  handling = newHandling;
  stabilityAssist = newHandling == 0;
  // Handling 2 leaves the gearbox choice as it was; the others force automatic.
  if (newHandling != 2) automaticGearbox = true;
}

void reCarPhysicsWorkshop::SetCarHandling(reCarHandling newHandling) {
  if (storedHandlings == nullptr || newHandling < 0 || newHandling >= kStoredHandlings) {
    qorFatalError(("stored handling " + std::to_string(newHandling) + " does not exist").c_str());
    qorFatalErrorMinimal();
  }
  handling = newHandling;
  SetCurrentCarHandling(storedHandlings[newHandling]);
}

void reCarPhysicsWorkshop::SetPlayerTuneableParametersToDefault() {
  tyreType = 0;
  if (physics != nullptr) {
    for (int i = 0; i < 4; ++i) {
      reCarWheelState& wheel = physics->Wheel(i);
      wheel.wear = 0.0f;
      wheel.SetDeterioration(0.0f);
      wheel.punctured = false;
    }
  }
  if (storedHandlings != nullptr) {
    // The current slot is overwritten with its defaults before it is applied, so the tuning stored
    // in it is lost here.
    storedHandlings[handling].SetToDefaultHandling(handling);
    SetCarHandling(handling);
  } else {
    SetToDefaultCarHandling(handling);
  }
}

void reCarPhysicsWorkshop::SetFuelRemaining(float remaining) {
  if (remaining < 0.0f) remaining = 0.0f;
  fuel.SetValue(remaining);
  // The mass is refreshed after the fuel is clamped to the tank, so the new amount is already in
  // place.
  if (physics != nullptr) physics->SetCarMass();
}

// At wetness 0.5 a wet multiplier of 1.2 gives 1.1, which then scales the car's general drag
// multiplier.
float reCarPhysicsWorkshop::GetDragMultiplier() const {
  const float wetness = GetTrackWetness();
  return (1.0f + wetness * (staticData->wetDragMultiplier - 1.0f)) * staticData->dragMultiplier;
}

float reCarPhysicsWorkshop::GetWornTyreDistance() const {
  const float wetness = GetTrackWetness();
  const reCarStaticData::TyreCompoundData& tyre = staticData->tyres[tyreType];
  float distance = staticData->wornTyreDistance *
                   (tyre.wornDistanceDry + wetness * (tyre.wornDistanceWet - tyre.wornDistanceDry)) *
                   wornDistanceMultiplier;
  // Workshops with stored handlings get 6 percent more distance: 10000 becomes 10600.
  if (storedHandlings != nullptr) distance *= 1.06f;
  return distance;
}

float reCarPhysicsWorkshop::GetFuelEfficiency() const {
  float efficiency = staticData->fuelEfficiency * fuelEfficiencyMultiplier;
  if (storedHandlings != nullptr) efficiency *= 1.06f;
  return efficiency;
}

float reCarPhysicsWorkshop::GetGripMultiplier(float d) const {
  const float wetness = GetTrackWetness();
  const reCarStaticData::TyreCompoundData& tyre = staticData->tyres[tyreType];
  const float fresh = tyre.gripDry + wetness * (tyre.gripWet - tyre.gripDry);
  float grip = fresh;
  if (tyreWearEnabled) {
    const float worn = tyre.gripWornDry + wetness * (tyre.gripWornWet - tyre.gripWornDry);
    // Below the warm-up distance the cold curve applies; once it reaches 1 the worn curve takes
    // over. With fresh 1.0, worn 0.5 and g 0.8 the grip is 0.9.
    float g = staticData->ComputeColdGrip(d);
    if (!(g < 1.0f)) g = staticData->ComputeWornGrip(d);
    grip = worn + g * (fresh - worn);
  }
  // The car has no aerodynamic damage flag of its own: its damage-effects-off flag stands for it (never set).
  if (physics != nullptr && physics->damageEffectsOff) grip = 1.0f;
  return grip * gripMultiplier.value;
}

float reCarPhysicsWorkshop::GetTrackWetness() {
  return reCarPhysicsManager::GetTrackWetness();
}
