// The tuning of a pivot search: how far the body turns to each side, how fast, and the beam effect it sweeps
// (not owned; null for none).
#pragma once

class gmDataDrivenEffectInstance;

struct gmSearchPivotData {
  // Radians to each side.
  float halfAngle = 0.78539816f;
  // Radians a second.
  float turnSpeed = 1.5707963f;
  gmDataDrivenEffectInstance* beamEffect = nullptr;
};
