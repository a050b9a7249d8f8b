/*
 * Keeps a parameter's level and value in step, so setting either one clamps it and derives the
 * other.
 */
#include "vehicle/RE_CarPhysicsTuneableParameter.h"

namespace {

float Clamp(float x, float low, float high) {
  return x < low ? low : (x > high ? high : x);
}

}  // namespace

void reCarPhysicsTuneableParameter::SetLevel(float newLevel) {
  level = Clamp(newLevel, 0.0f, 1.0f);
  value = minimum + level * (maximum - minimum);
}

void reCarPhysicsTuneableParameter::SetValue(float newValue) {
  if (minimum == maximum) {
    value = maximum;
    level = 0.5f;
    return;
  }
  const float low = minimum < maximum ? minimum : maximum;
  const float high = minimum < maximum ? maximum : minimum;
  value = Clamp(newValue, low, high);
  // Limits may run downwards: from 10 to 2, a value of 4 gives -6 / -8, level 0.75.
  level = Clamp((value - minimum) / (maximum - minimum), 0.0f, 1.0f);
}
