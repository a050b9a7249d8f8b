// One shaft of the drive train: its spin, the torques on it and its inertia. For a wheel shaft, the free
// spin is the spin at which the wheel rolls without slipping.
#pragma once

class reCarPhysicsTorqueAxis {
 public:
  static constexpr float kNoFreeSpin = 3.4028235e+37f;

  virtual ~reCarPhysicsTorqueAxis() = default;

  // Spin, torques and free spin cleared; the inertia kept.
  void SetZeroState() {
    angularVelocity = 0.0f;
    torque = 0.0f;
    brakeTorque = 0.0f;
    freeAngularVelocity = kNoFreeSpin;
  }

  float angularVelocity = 0.0f;
  float torque = 0.0f;
  float brakeTorque = 0.0f;
  float inertia = 1.0f;
  float freeAngularVelocity = kNoFreeSpin;
};
