// One second-order channel of the drop ship's flight (roll, speed, pitch or heading): a value driven towards a
// target through a rate and an acceleration, both limited.
#pragma once

class gmDropShipMotionChannel {
 public:
  // No limit on a rate or acceleration.
  static constexpr float c_noLimit = 3.4e37f;

  void Reset(float value, float maxAcceleration);
  // One step towards the target: acceleration := clamp(target - value - rate), rate += acceleration * dt
  // (clamped), value += rate * dt.
  void Step(float target, float dt);
  // As Step, with the difference and the result taken as angles in (-pi, pi].
  void StepAngle(float target, float dt);
  // A step with the acceleration given (clamped to the limit) instead of a target.
  void StepWithAcceleration(float acceleration, float dt);

  float value = 0.0f;
  float rate = 0.0f;
  float acceleration = 0.0f;
  float maxRate = c_noLimit;
  float maxAcceleration = c_noLimit;

 private:
  void Integrate(float dt);
};
