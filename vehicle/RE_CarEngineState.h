// The engine, clutch and gearbox of one car with its rear differential: engine speed, gear, clutch
// engagement and the drive train's ratios and inertias. Gear -1 is reverse, 0 neutral, 1..nGears forward.
#pragma once
#include "vehicle/RE_CarPhysicsDifferential.h"

class carEngine;
class carWheelPair;
class reCarPhysicsWorkshop;
class reCarWheelState;

class reCarEngineState {
 public:
  enum ClutchState { Clutch_Open, Clutch_Engaging, Clutch_Slipping, Clutch_Closed };
  static constexpr float kRpmPerRadPerSecond = 9.549296f;
  static constexpr float kRadPerSecondPerRpm = 0.10471976f;

  reCarEngineState();

  void InitialiseInternalPointers(carEngine* engine, reCarPhysicsWorkshop* workshop, carWheelPair* rearAxle,
                                  reCarWheelState* rearLeft, reCarWheelState* rearRight);
  void ReInitialise();
  void SetZeroState();
  void SetDisabledState();
  // Every shaft turning at w with no torque.
  void SetDriveTrainVelocity(float w);

  // Fatal for a state outside 0..3.
  void SetClutchState(int state);
  float CalculateClutchTorque() const;
  void GearboxClutch(float dt, float accelerator);
  // The differential over dt, then the engine speed. A dt at or below 0 changes nothing.
  void CalculateVelocity(float dt);
  // The drive torque at the engine (0 in neutral); stores the engine's net torque.
  float CalculatePropulsionForce(float accelerator, float dt);
  void CalculateGearBoxSettings();
  // The gear that fits a rear wheel spin, the clutch and the drive train brought to it.
  void MatchEngineToWheelVelocity(float wheelSpeed, float dt);

  // The engine's idle speed in rad/s.
  float IdleAngularVelocity() const;
  // The gear-table index of a gear: 0 reverse, 1 neutral (first gear's values), the gear otherwise.
  static int GearIndex(int gear) { return gear < 0 ? 0 : (gear == 0 ? 1 : gear); }

  float outputScale;
  float engineAngularVelocity;
  float engineRpm;
  float normalisedSpeed;
  float previousNormalisedSpeed;
  float engineTorque;
  float limiterTime;
  int gear;
  int previousGear;
  float reverseTimer;
  float clutchTimer;
  bool softStartLowRevs;
  bool softStartHighRevs;
  bool shifted;
  float totalRatio;
  float efficiency;
  float driveTrainInertia;
  float clutchEngagement;
  int clutchState;
  float engineSpeedAtClutch;
  float driveTrainSpeedAtClutch;
  float engineAngularVelocityCopy;
  carEngine* engineData;
  reCarPhysicsWorkshop* workshop;
  carWheelPair* rearAxle;
  reCarWheelState* rearLeft;
  reCarWheelState* rearRight;
  reCarPhysicsDifferential differential;

 private:
  float FinalDrive() const;
};
