// The tuning of one player's car: twelve parameters between the workshop file's limits, the driver-aid
// switches, the tyre compound, the damage, wear and fuel switches and the stored handlings it applies.
#pragma once
#include "vehicle/RE_CarPhysicsTuneableParameter.h"
#include "vehicle/RE_CarPhysicsWorkshopHandlingSettings.h"

class reCarPhysics;
class reCarPhysicsWorkshopData;
class reCarStaticData;

class reCarPhysicsWorkshop {
 public:
  static constexpr int kParameterCount = 12;
  static constexpr int kStoredHandlings = 3;
  enum Parameter {
    Parameter_FrontWingAngle,
    Parameter_RearWingAngle,
    Parameter_BrakeBalance,
    Parameter_FrontStiffness,
    Parameter_RearStiffness,
    Parameter_FrontCompression,
    Parameter_RearCompression,
    Parameter_FrontRebound,
    Parameter_RearRebound,
    Parameter_FrontRollBar,
    Parameter_RearRollBar,
    Parameter_FinalDriveRatio
  };

  reCarPhysicsWorkshop();
  ~reCarPhysicsWorkshop();
  reCarPhysicsWorkshop(const reCarPhysicsWorkshop&) = delete;
  reCarPhysicsWorkshop& operator=(const reCarPhysicsWorkshop&) = delete;

  void SetZero();
  void SetReferenceData(reCarStaticData* staticData, reCarPhysics* physics);
  void SetCurrentCarHandling(const reCarPhysicsWorkshopHandlingSettings& settings);
  void SetToDefaultCarHandling(reCarHandling handling);
  void SetCarHandling(reCarHandling handling);
  void SetPlayerTuneableParametersToDefault();
  void SetFuelRemaining(float fuel);
  // Gives the workshop three stored handlings, defaulted with handlings 0, 1 and 2.
  void CreateStoredHandlings();

  float GetEngineTorqueMultiplier() const { return engineTorqueMultiplier.value; }
  float GetBrakeDeaccelMultipler() const { return brakeDeaccelMultiplier.value; }
  float GetDragMultiplier() const;
  float GetWornTyreDistance() const;
  float GetFuelEfficiency() const;
  float GetGripMultiplier(float normalisedWearDistance) const;
  float GetFuelRemaining() const { return fuel.value; }

  // The track's wetness, 0 dry to 1 wet, as the car physics manager keeps it (0 without one).
  static float GetTrackWetness();

  bool recordBrakeBalance;
  reCarPhysicsTuneableParameter parameters[kParameterCount];
  bool absEnabled;
  int tractionControlSetting;
  bool stabilityAssist;
  bool automaticGearbox;
  int tyreType;
  reCarPhysicsTuneableParameter fuel;
  reCarHandling handling;
  reCarPhysicsWorkshopHandlingSettings* storedHandlings;
  reCarPhysicsTuneableParameter engineTorqueMultiplier;
  reCarPhysicsTuneableParameter brakeDeaccelMultiplier;
  reCarPhysicsTuneableParameter gripMultiplier;
  reCarPhysicsTuneableParameter wingLiftDragRatioMultiplier;
  reCarPhysicsTuneableParameter launchControl;
  bool damageEnabled;
  bool tyreWearEnabled;
  float wornDistanceMultiplier;
  int fuelConsumption;
  float fuelEfficiencyMultiplier;
  reCarPhysicsWorkshopData* workshopData;
  reCarStaticData* staticData;
  reCarPhysics* physics;
};
