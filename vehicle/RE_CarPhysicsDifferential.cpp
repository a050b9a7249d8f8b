/*
 * Splits drive torque between the two wheels, then integrates their spin. ApplyTorque leaves drive
 * torques in the output shafts; UpdateDifferential adds the wheel shafts' road and brake torques
 * and overwrites the outputs with net torque and new spin. Each update therefore needs a fresh
 * ApplyTorque first, or the last net torque would count as drive.
 */
#include "vehicle/RE_CarPhysicsDifferential.h"

#include <algorithm>
#include <cmath>

reCarPhysicsDifferential::reCarPhysicsDifferential()
    : kind(0), finalDriveRatio(1.0f), bias(0.5f), locked(true), shaftScale(1.0f) {}

float reCarPhysicsDifferential::TorqueBias(float spinDifference) {
  if (spinDifference <= 2.0f) return 1.0f;
  // A difference of 10 gives 1.4, so of a torque of 240 the slower wheel gets 140 and the faster
  // 100.
  return 1.0f + 0.79999995f * std::min(spinDifference / 20.0f, 1.0f);
}

void reCarPhysicsDifferential::ApplyTorque(float torque) {
  input.torque = torque;
  locked = false;
  const float left = wheelShafts[0].angularVelocity;
  const float right = wheelShafts[1].angularVelocity;
  const float k = TorqueBias(std::fabs(left - right));
  const float slowShare = k / (1.0f + k) * torque;
  const float fastShare = 1.0f / (1.0f + k) * torque;
  const bool leftSlower = std::fabs(left) < std::fabs(right);
  outputs[0].torque = leftSlower ? slowShare : fastShare;
  outputs[1].torque = leftSlower ? fastShare : slowShare;
  bias = k;
  carrier.torque = wheelShafts[0].torque + wheelShafts[1].torque;
}

void reCarPhysicsDifferential::UpdateDifferential(float dt) {
  if (!(dt > 0.0f)) return;
  for (int side = 0; side < 2; ++side) {
    reCarPhysicsTorqueAxis& out = outputs[side];
    const reCarPhysicsTorqueAxis& wheel = wheelShafts[side];
    const float inertia = out.inertia > 0.0f ? out.inertia : 1.0f;
    const float w = wheel.angularVelocity;
    const float free = wheel.freeAngularVelocity;
    float delta = dt * (out.torque + wheel.torque) / inertia;
    if (out.torque == 0.0f) {
      // Undriven, the road may bring the wheel to rolling freely but not past it.
      const bool opposes = delta * w < 0.0f;
      // With a spin of 10, a free spin of 8 and a delta of -5, the change is cut to -2.
      if ((opposes && std::fabs(delta) > std::fabs(w - free)) || (!opposes && std::fabs(w + delta) > std::fabs(free))) {
        delta = free - w;
      }
    }
    const float spun = w + delta;
    float brake = dt * wheel.brakeTorque / inertia;
    // A brake stronger than the remaining spin stops the wheel instead of reversing it: spin 3
    // with brake -5 ends at 0.
    if (brake * spun < 0.0f && std::fabs(brake) > std::fabs(spun)) brake = -spun;
    if (spun == 0.0f && brake < 0.0f) brake = 0.0f;
    const float next = spun + brake;
    // Worked back from the actual change in spin, so the torque reflects both limits above.
    out.torque = inertia * (next - w) / dt;
    out.angularVelocity = next;
  }
  input.angularVelocity = 0.5f * (outputs[0].angularVelocity + outputs[1].angularVelocity);
}

void reCarPhysicsDifferential::SetZeroState() {
  for (reCarPhysicsTorqueAxis* axis : {&input, &outputs[0], &outputs[1], &carrier, &wheelShafts[0], &wheelShafts[1]}) {
    axis->SetZeroState();
  }
  bias = 0.1f;
  locked = false;
}
