#include "foundation/maths/ML_Scalar.h"

namespace {

// Beyond this difference the turn-by-turn loop of mlAngleInterpolate is replaced by one remainder, so that
// huge or infinite angles cannot keep it turning for ever.
constexpr float kAngleLoopLimit = 1024.0f * mlTwoPi;

}  // namespace

float mlAngleInterpolate(float t, float a, float b) {
  if (!(mlFabs(a - b) < kAngleLoopLimit)) {
    a = b + std::fmod(a - b, mlTwoPi);
  }
  while (a - b > mlPi) {
    a = a - mlTwoPi;
  }
  while (a - b < -mlPi) {
    a = a + mlTwoPi;
  }
  return a + t * (b - a);
}

float mlTanFast(float x) {
  float sine;
  float cosine;
  mlSinCosFast(mlAngleNormalise(x), &sine, &cosine);
  return sine / cosine;
}

float mlLinearMapping(float x, float x0, float x1, float y0, float y1) {
  return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}
