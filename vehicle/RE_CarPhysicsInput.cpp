/*
 * Keeps the control positions between frames and passes them to the car physics. The digital and
 * analogue methods move the positions, and Update then copies them across, so it belongs after
 * them in a frame.
 */
#include "vehicle/RE_CarPhysicsInput.h"

#include "vehicle/RE_CarPhysics.h"
#include "vehicle/RE_CarStaticData.h"

#include <algorithm>

void reCarPhysicsInput::SetInternalPointers(reCarPhysics* newPhysics) {
  // The handling data pointer is copied here once, so the physics must already have its data; the
  // digital methods read their rates through it unchecked.
  physics = newPhysics;
  staticData = physics != nullptr ? physics->staticData : nullptr;
}

void reCarPhysicsInput::SetZero() {
  steering = accelerator = brake = handbrake = pitch = 0.0f;
  holdBrake = boost = false;
}

void reCarPhysicsInput::AccelerateDigital(bool pressed, float dt) {
  const float step = staticData->accelTravelRate * dt;
  accelerator = pressed ? std::min(accelerator + step, 1.0f) : std::max(accelerator - step, 0.0f);
}

void reCarPhysicsInput::BrakeDigital(bool pressed, float dt) {
  const float step = staticData->brakeTravelRate * dt;
  if (pressed) {
    brake = std::min(brake + step, 1.0f);
  } else if (!holdBrake) {
    brake = std::max(brake - step, 0.0f);
  }
}

void reCarPhysicsInput::SteerDigital(bool first, bool second, float dt) {
  if (first) {
    // Moves by a fraction of the distance left, so steering slows near the end: with dt times rate
    // at 0.1, it goes from 0 to -0.1, then -0.19.
    steering -= dt * (steering + 1.0f) * staticData->steerRate;
  } else if (second) {
    steering -= dt * (steering - 1.0f) * staticData->steerRate;
  } else {
    steering -= dt * steering * staticData->steerReturnRate;
  }
  steering = std::clamp(steering, -1.0f, 1.0f);
}

void reCarPhysicsInput::SteerAnalogMixed(float target, float dt) {
  steering -= dt * (steering - target) * staticData->steerRate;
}

void reCarPhysicsInput::HandbrakeAnalog(float value) {
  handbrake = std::clamp(value, 0.0f, 1.0f);
}

void reCarPhysicsInput::Update() {
  // In reverse the brake control drives the car backwards and the accelerator slows it.
  if (physics->GetGear() == -1) {
    physics->SetAccelPosition(brake);
    physics->SetBrakePosition(accelerator);
  } else {
    physics->SetAccelPosition(accelerator);
    physics->SetBrakePosition(brake);
  }
  physics->steeringInput = steering;
  physics->pitchControl = pitch;
  physics->handbrakePosition = handbrake;
  physics->boost = boost;
  holdBrake = false;
}
