// A car's engine and drive train as its handling file gives them: gears, torque curve, inertias,
// efficiencies and the automatic gearbox's shift speeds.
#pragma once
#include <vector>

class carEngine {
 public:
  static constexpr int kMaxGears = 8;
  static constexpr int kGearEntries = kMaxGears + 1;
  static constexpr int kTorqueCurvePoints = 32;
  static constexpr int kShiftSpeeds = 7;

  carEngine();

  // Every value 0, the torque curve emptied, max clutch torque 1.
  void Initialise();
  // The torque curve at a normalised engine speed times the max torque; 0 above 1.
  float GetPotentialTorque(float normalisedEngineSpeed) const;

  int nGears;
  float maxRPM;
  float maxRPMVisual;
  std::vector<float> torqueCurve;
  float maxTorque;
  float compressionTorque;
  float gearRatios[kGearEntries];
  float gearInertias[kGearEntries];
  float gearEfficiencies[kGearEntries];
  float finalDriveRatio;
  float finalDriveInertia;
  float finalDriveEfficiency;
  float engineInertia;
  float engineEfficiency;
  float engineFriction;
  float gearChangeUpVel[kGearEntries];
  float gearChangeDownVel[kGearEntries];
  float idleVel;
  float maxClutchTorque;
};
