/*
 * A step first sets a limited acceleration, then Integrate updates the rate before the value, so
 * the value moves by the new rate.
 */
#include "game/enemies/dropship/GM_DropShipMotionChannel.h"

#include "foundation/maths/ML_Scalar.h"

#include <algorithm>

void gmDropShipMotionChannel::Reset(float v, float maxAccel) {
  value = v;
  rate = 0.0f;
  acceleration = 0.0f;
  maxRate = c_noLimit;
  maxAcceleration = maxAccel;
}

void gmDropShipMotionChannel::Integrate(float dt) {
  rate = std::clamp(rate + acceleration * dt, -maxRate, maxRate);
  value += rate * dt;
}

void gmDropShipMotionChannel::Step(float target, float dt) {
  // Subtracting the rate brakes the approach: value 0, rate 2 and target 10 ask for 8, not 10.
  acceleration = std::clamp(target - value - rate, -maxAcceleration, maxAcceleration);
  Integrate(dt);
}

void gmDropShipMotionChannel::StepAngle(float target, float dt) {
  // The wrapped difference takes the short way round: 3.0 to -3.0 is about 0.28, not -6.0.
  acceleration = std::clamp(mlAngleNormalise(target - value) - rate, -maxAcceleration, maxAcceleration);
  Integrate(dt);
  value = mlAngleNormalise(value);
}

void gmDropShipMotionChannel::StepWithAcceleration(float a, float dt) {
  acceleration = std::clamp(a, -maxAcceleration, maxAcceleration);
  Integrate(dt);
}
