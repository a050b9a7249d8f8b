/*
 * Clears an engine's data to a neutral start and looks up its torque from the curve, scaled by the
 * peak torque.
 */
#include "vehicle/RE_CarEngine.h"

#include "vehicle/RE_CarStaticData.h"

carEngine::carEngine() {
  // Clearing the curve later keeps this capacity, so refilling up to 32 points allocates nothing.
  torqueCurve.reserve(kTorqueCurvePoints);
  Initialise();
}

void carEngine::Initialise() {
  nGears = 0;
  maxRPM = 0.0f;
  maxRPMVisual = 0.0f;
  torqueCurve.clear();
  maxTorque = 0.0f;
  compressionTorque = 0.0f;
  for (int i = 0; i < kGearEntries; ++i) {
    gearRatios[i] = 0.0f;
    gearInertias[i] = 0.0f;
    gearEfficiencies[i] = 0.0f;
    gearChangeUpVel[i] = 0.0f;
    gearChangeDownVel[i] = 0.0f;
  }
  finalDriveRatio = 0.0f;
  finalDriveInertia = 0.0f;
  finalDriveEfficiency = 0.0f;
  engineInertia = 0.0f;
  engineEfficiency = 0.0f;
  engineFriction = 0.0f;
  idleVel = 0.0f;
  // This multiplies maxTorque in the clutch torque, so its neutral value is 1.
  maxClutchTorque = 1.0f;
}

float carEngine::GetPotentialTorque(float normalisedEngineSpeed) const {
  if (normalisedEngineSpeed > 1.0f) return 0.0f;
  return GetTableValue(torqueCurve, normalisedEngineSpeed) * maxTorque;
}
