// One tunable quantity of a workshop: a level from 0 to 1 mapped linearly onto a value between two limits.
#pragma once

class reCarPhysicsTuneableParameter {
 public:
  // Level clamped to 0..1; value from the clamped level.
  void SetLevel(float level);
  // Value clamped between the limits (either may be the larger), level from it; equal limits give their
  // value and level 0.5.
  void SetValue(float value);

  float level = 0.0f;
  float value = 0.0f;
  float minimum = 0.0f;
  float maximum = 0.0f;
};
