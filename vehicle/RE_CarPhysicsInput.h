// The driver's controls of one car: steering, pedals, handbrake, pitch and boost, moved each frame by
// whoever drives it and handed to the car physics once per frame.
#pragma once

class reCarPhysics;
class reCarStaticData;

class reCarPhysicsInput {
 public:
  reCarPhysicsInput() = default;

  // The physics that receives the controls, and its handling data for the rates.
  void SetInternalPointers(reCarPhysics* physics);
  void SetZero();
  void AccelerateDigital(bool pressed, float dt);
  void BrakeDigital(bool pressed, float dt);
  // `first` steers towards -1, `second` towards +1 (first wins), neither returns to the centre.
  void SteerDigital(bool first, bool second, float dt);
  void SteerAnalogMixed(float target, float dt);
  void HandbrakeAnalog(float value);
  // The controls into the physics (the pedals swapped in reverse); the hold-brake flag cleared.
  void Update();

  reCarPhysics* physics = nullptr;
  const reCarStaticData* staticData = nullptr;
  float steering = 0.0f;
  float accelerator = 0.0f;
  float brake = 0.0f;
  float handbrake = 0.0f;
  float pitch = 0.0f;
  bool holdBrake = false;
  bool boost = false;
};
