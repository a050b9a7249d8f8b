// The rear differential: splits the propeller shaft's torque between the two rear wheels, biased towards
// the slower one, and integrates the wheels' spin under drive, road and brake torques.
#pragma once
#include "vehicle/RE_CarPhysicsTorqueAxis.h"

class reCarPhysicsDifferential {
 public:
  // The torque-biasing kind, the only one the cars use.
  static constexpr int kTorqueBiasing = 4;

  reCarPhysicsDifferential();
  virtual ~reCarPhysicsDifferential() = default;

  // The torque bias for a difference in wheel spin (rad/s): 1 up to 2, then rising to 1.8 at 20 and beyond.
  static float TorqueBias(float spinDifference);

  // Splits `torque` between the output shafts, the slower wheel taking the larger share.
  void ApplyTorque(float torque);
  // The output shafts' new spin from their torques over dt; the input shaft turns at their mean. A dt at
  // or below 0 changes nothing.
  void UpdateDifferential(float dt);
  void SetZeroState();
  void SetDisabledState() { SetZeroState(); }

  int kind;
  float finalDriveRatio;
  float bias;
  bool locked;
  float shaftScale;
  reCarPhysicsTorqueAxis input;
  reCarPhysicsTorqueAxis outputs[2];
  reCarPhysicsTorqueAxis carrier;
  reCarPhysicsTorqueAxis wheelShafts[2];
};
