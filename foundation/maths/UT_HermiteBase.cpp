/*
 * Measures a curve as the sum of straight chords between evenly spaced samples, needing only
 * operator[] from a derived class; an n of 0 or less gives 0.
 */
#include "foundation/maths/UT_HermiteBase.h"

const utKnotVector c_catmullRomLinear = {4, {-1.0f, 0.0f, 1.0f, 2.0f}};

mlVector3D utHermiteBase::PositionAtTime(float t) const {
  return (*this)[t].position;
}

float utHermiteBase::Distance(int n) const {
  float sum = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const float stepCount = static_cast<float>(n);
    sum += mlDistanceBetween(PositionAtTime(static_cast<float>(i) / stepCount),
                             PositionAtTime(static_cast<float>(i - 1) / stepCount));
  }
  return sum;
}
