/*
 * Steps one car's engine speed, clutch and gear-dependent ratios. In a step the car physics runs
 * GearboxClutch, then CalculatePropulsionForce for the engine's net torque, and finally
 * CalculateVelocity, which turns the differential and the engine. While the clutch is engaging or
 * slipping, engine and drive train have separate speeds joined by the clutch torque; once closed,
 * the engine takes the shaft's speed. A change of gear or clutch state must be followed by
 * CalculateGearBoxSettings, because the ratios and inertias are cached.
 */
#include "vehicle/RE_CarEngineState.h"

#include "foundation/support/QOR_FatalError.h"
#include "vehicle/RE_CarEngine.h"
#include "vehicle/RE_CarPhysicsWorkshop.h"
#include "vehicle/RE_CarWheelPair.h"
#include "vehicle/RE_CarWheelState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kWheelShaftInertia = 0.04f;
constexpr float kLimiterSpeed = 0.98f;

// The two states in which the engine has its own speed but is loaded by the clutch torque.
bool Engaging(int state) {
  return state == reCarEngineState::Clutch_Engaging || state == reCarEngineState::Clutch_Slipping;
}

}  // namespace

reCarEngineState::reCarEngineState()
    : engineData(nullptr), workshop(nullptr), rearAxle(nullptr), rearLeft(nullptr), rearRight(nullptr) {
  SetZeroState();
}

void reCarEngineState::InitialiseInternalPointers(carEngine* engine, reCarPhysicsWorkshop* newWorkshop,
                                                  carWheelPair* axle, reCarWheelState* left, reCarWheelState* right) {
  engineData = engine;
  workshop = newWorkshop;
  rearAxle = axle;
  rearLeft = left;
  rearRight = right;
}

float reCarEngineState::FinalDrive() const {
  const float multiplier =
      workshop != nullptr ? workshop->parameters[reCarPhysicsWorkshop::Parameter_FinalDriveRatio].value : 1.0f;
  return engineData->finalDriveRatio * multiplier;
}

// With idleVel 0.2 and maxRPM 15000 the idle is 3000 rpm, about 314 rad/s.
float reCarEngineState::IdleAngularVelocity() const {
  return kRadPerSecondPerRpm * engineData->idleVel * engineData->maxRPM;
}

// The order matters: the carrier's inertia uses the wheel shafts', and the gearbox settings use
// both.
void reCarEngineState::ReInitialise() {
  differential.kind = reCarPhysicsDifferential::kTorqueBiasing;
  differential.finalDriveRatio = engineData->finalDriveRatio;
  for (reCarPhysicsTorqueAxis& shaft : differential.wheelShafts) {
    shaft.inertia = kWheelShaftInertia + rearAxle->rotationalInertia;
  }
  const float ratio = engineData->finalDriveRatio;
  differential.carrier.inertia = ratio * ratio * engineData->finalDriveInertia +
                                 2.0f * differential.wheelShafts[0].inertia / differential.shaftScale;
  CalculateGearBoxSettings();
}

// Touches no engine data, so the constructor can call it before the pointers are set. The ratios
// stay 0 until CalculateGearBoxSettings runs.
void reCarEngineState::SetZeroState() {
  outputScale = 1.0f;
  engineAngularVelocity = engineRpm = normalisedSpeed = previousNormalisedSpeed = 0.0f;
  engineTorque = limiterTime = 0.0f;
  gear = previousGear = 0;
  reverseTimer = clutchTimer = 0.0f;
  softStartLowRevs = softStartHighRevs = shifted = false;
  totalRatio = efficiency = driveTrainInertia = clutchEngagement = 0.0f;
  clutchState = Clutch_Open;
  engineSpeedAtClutch = driveTrainSpeedAtClutch = engineAngularVelocityCopy = 0.0f;
  differential.SetZeroState();
}

void reCarEngineState::SetDisabledState() {
  outputScale = 1.0f;
  normalisedSpeed = previousNormalisedSpeed = engineData->idleVel;
  engineRpm = normalisedSpeed * engineData->maxRPM;
  engineAngularVelocity = engineAngularVelocityCopy = kRadPerSecondPerRpm * engineRpm;
  engineTorque = limiterTime = 0.0f;
  gear = previousGear = 0;
  SetClutchState(Clutch_Open);
  // Needed although SetClutchState also does this: that call returns early when the clutch is
  // already open.
  CalculateGearBoxSettings();
  reverseTimer = 0.0f;
  softStartLowRevs = softStartHighRevs = shifted = false;
  differential.SetDisabledState();
}

void reCarEngineState::SetDriveTrainVelocity(float w) {
  reCarPhysicsDifferential& d = differential;
  for (reCarPhysicsTorqueAxis* axis : {&d.input, &d.outputs[0], &d.outputs[1], &d.carrier, &d.wheelShafts[0],
                                       &d.wheelShafts[1]}) {
    axis->angularVelocity = w;
    axis->torque = 0.0f;
  }
}

// The gears and the soft-start flags must be set before the call, since they choose where the
// engagement starts and how long it takes: 1 second when pulling away from neutral, 0.1 between
// gears. Calling with the current state does nothing, not even a refresh of the ratios.
void reCarEngineState::SetClutchState(int state) {
  if (state == clutchState) return;
  switch (state) {
    case Clutch_Open:
      softStartLowRevs = softStartHighRevs = false;
      clutchTimer = 0.0f;
      clutchEngagement = 0.0f;
      break;
    case Clutch_Engaging:
      clutchEngagement = softStartLowRevs ? 0.25f : (softStartHighRevs ? 0.5f : 0.0f);
      clutchTimer = previousGear == 0 && (gear == 1 || gear == -1) ? 1.0f : 0.1f;
      break;
    case Clutch_Slipping:
    case Clutch_Closed:
      softStartLowRevs = softStartHighRevs = false;
      clutchTimer = 0.0f;
      clutchEngagement = 1.0f;
      break;
    default:
      qorFatalErrorMinimal();
  }
  clutchState = state;
  CalculateGearBoxSettings();
}

// Positive while the engine turns at least as fast as the drive train, so it brakes the engine and
// drives the wheels; the sign flips when the wheels run faster.
float reCarEngineState::CalculateClutchTorque() const {
  const float torque = clutchEngagement * engineData->maxTorque * engineData->maxClutchTorque;
  return engineSpeedAtClutch < driveTrainSpeedAtClutch ? -torque : torque;
}

void reCarEngineState::GearboxClutch(float dt, float accelerator) {
  if (clutchState == Clutch_Engaging) {
    clutchTimer -= dt;
    if (clutchTimer < 0.0f) {
      SetClutchState(Clutch_Slipping);
    } else {
      const float duration = previousGear == 0 && gear == 1 ? 1.0f : 0.1f;
      // Pulling away in first at low revs starts at 0.25 and adds dt each step, so the clutch is
      // full after 0.75 seconds and the timer ends the state after 1.
      clutchEngagement = std::min(clutchEngagement + dt / duration, 1.0f);
    }
  } else if (clutchState == Clutch_Slipping) {
    if (std::fabs(engineSpeedAtClutch - driveTrainSpeedAtClutch) < 1.0f) {
      SetClutchState(Clutch_Closed);
    } else if (engineAngularVelocity == IdleAngularVelocity() && (gear == 1 || gear == -1) && accelerator == 0.0f) {
      previousGear = gear;
      gear = 0;
      reverseTimer = 0.0f;
      shifted = true;
      SetClutchState(Clutch_Open);
    }
  }
}

// Stores the engine's net torque and returns what drives the wheels. In neutral that is 0, though
// the engine still revs on its stored torque.
float reCarEngineState::CalculatePropulsionForce(float a, float dt) {
  const float n = normalisedSpeed;
  const float torque = outputScale * engineData->GetPotentialTorque(n);
  const float drag = engineData->compressionTorque + (a < 0.1f ? engineData->engineFriction : 0.0f);
  if (gear == 0) {
    if (limiterTime > 0.0f) {
      limiterTime = std::max(limiterTime - dt, 0.0f);
      engineTorque = -drag * n;
    } else if (n > kLimiterSpeed) {
      // The limiter cuts the torque in this step and, as limiterTime now holds one dt, in the next
      // one of the same length too.
      limiterTime = dt;
      engineTorque = -drag * n;
    } else {
      engineTorque = a > 0.0f ? a * torque : -drag * n;
    }
    return 0.0f;
  }
  float drive = 0.0f, held = 0.0f;
  if (clutchState == Clutch_Closed) {
    if (a > 0.0f) {
      drive = a * torque;
    } else {
      held = drag * n;
    }
  } else if ((gear == 1 || gear == -1) && previousGear == 0) {
    // Pulling away from neutral the throttle works through the partly engaged clutch; in a shift
    // between gears it is cut and only the drag is left.
    drive = std::fabs(a * torque);
  } else {
    held = std::fabs(drag * n);
  }
  if (limiterTime > 0.0f) {
    limiterTime = std::max(limiterTime - dt, 0.0f);
    engineTorque = -std::fabs(drag * n);
  } else if (n > kLimiterSpeed) {
    limiterTime = dt;
    engineTorque = -std::fabs(drag * n);
  } else {
    engineTorque = drive - held;
  }
  return engineTorque;
}

// The differential moves first, so that the shaft speed used below is this step's.
void reCarEngineState::CalculateVelocity(float dt) {
  if (!(dt > 0.0f)) return;
  differential.UpdateDifferential(dt);
  const float idle = IdleAngularVelocity();
  const float shaft = totalRatio * differential.input.angularVelocity;
  float w = engineAngularVelocity;
  if (Engaging(clutchState)) {
    w = std::max(w + dt * (engineTorque - CalculateClutchTorque()) / engineData->engineInertia, idle);
  } else if (gear == 0 || clutchState == Clutch_Open) {
    w = std::max(w + dt * engineTorque / engineData->engineInertia, idle);
  } else {
    w = shaft;
  }
  // The speed difference has changed sign within the step, so the two sides have met. With the
  // engine at 500 against 400 before and 440 against 450 now, the clutch closes and the engine
  // takes 450.
  if (Engaging(clutchState) && (engineSpeedAtClutch - driveTrainSpeedAtClutch) * (w - shaft) < 0.0f) {
    SetClutchState(Clutch_Closed);
    w = shaft;
  }
  previousNormalisedSpeed = normalisedSpeed;
  // The engine is held between idle and its maximum, even when a closed clutch asks for less or
  // more.
  normalisedSpeed = std::clamp(kRpmPerRadPerSecond * w / engineData->maxRPM, engineData->idleVel, 1.0f);
  engineRpm = normalisedSpeed * engineData->maxRPM;
  engineAngularVelocity = engineAngularVelocityCopy = kRadPerSecondPerRpm * engineRpm;
  if (gear != 0 && clutchState == Clutch_Closed && totalRatio != 0.0f) {
    // The clamp above may have moved the engine off the shaft's speed; with a closed clutch the
    // input shaft has to follow it.
    differential.input.angularVelocity = engineAngularVelocity / totalRatio;
  }
  engineSpeedAtClutch = engineAngularVelocity;
  driveTrainSpeedAtClutch = totalRatio * differential.input.angularVelocity;
}

// In neutral or with an open clutch first gear's ratio stands in. The engine's own inertia joins
// the drive train's only when a gear is in and the clutch closed.
void reCarEngineState::CalculateGearBoxSettings() {
  if (engineData == nullptr) return;
  const int g = GearIndex(gear);
  const float f = FinalDrive();
  const carEngine& e = *engineData;
  if (gear == 0 || clutchState == Clutch_Open) {
    totalRatio = e.gearRatios[1] * f;
    driveTrainInertia = e.engineInertia;
  } else {
    totalRatio = e.gearRatios[g] * f;
    driveTrainInertia = (totalRatio * totalRatio * (e.engineInertia + e.gearInertias[0]) + f * f * e.finalDriveInertia +
                         2.0f * rearAxle->rotationalInertia) /
                        rearAxle->radius;
  }
  efficiency = e.gearEfficiencies[g] * e.finalDriveEfficiency;
  float reflected = totalRatio * totalRatio * e.gearInertias[0];
  if (gear != 0 && clutchState == Clutch_Closed) reflected += e.engineInertia;
  differential.input.inertia = reflected + differential.carrier.inertia;
  for (int side = 0; side < 2; ++side) {
    // An efficiency of 0 would divide by zero, so 1 is used instead.
    differential.outputs[side].inertia =
        0.5f * reflected + differential.wheelShafts[side].inertia / (efficiency != 0.0f ? efficiency : 1.0f);
  }
  engineSpeedAtClutch = engineAngularVelocity;
  driveTrainSpeedAtClutch = totalRatio * differential.input.angularVelocity;
}

// Negative spin means reverse, and spin too slow to keep first gear at idle means neutral: an idle
// of 314 rad/s over a total ratio of 10 puts that limit at 31.4. Otherwise the lowest gear whose
// shift-up speed is not yet reached is taken, or the top gear.
void reCarEngineState::MatchEngineToWheelVelocity(float w, float dt) {
  const carEngine& e = *engineData;
  const float f = e.finalDriveRatio;
  if (w < 0.0f) {
    gear = -1;
  } else if (w < IdleAngularVelocity() / (e.gearRatios[1] * f)) {
    gear = 0;
  } else {
    gear = e.nGears;
    for (int i = 1; i < e.nGears; ++i) {
      if (w < kRadPerSecondPerRpm * e.gearChangeUpVel[i] * e.maxRPM / (e.gearRatios[i] * f)) {
        gear = i;
        break;
      }
    }
  }
  SetClutchState(gear != 0 ? Clutch_Engaging : Clutch_Open);
  // The gear may have changed while the clutch state did not, in which case SetClutchState
  // refreshed nothing.
  CalculateGearBoxSettings();
  const reCarWheelState* wheels[2] = {rearLeft, rearRight};
  for (int side = 0; side < 2; ++side) {
    if (wheels[side] == nullptr) continue;
    differential.wheelShafts[side].angularVelocity = wheels[side]->angularVelocity;
    differential.wheelShafts[side].freeAngularVelocity =
        (wheels[side]->contactVelocity * wheels[side]->rollingAxis) * rearAxle->inverseRadius;
  }
  SetDriveTrainVelocity(w);
  CalculateVelocity(dt);
}
