// Aiming: the lowest non-negative root of a quadratic and the time at which a projectile can meet a
// moving target.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

// The smaller non-negative root of a*t^2 + b*t + c = 0, or -1 when there is none. With |a| < 1e-5 the
// equation is taken as linear (-c/b), and a double root (-b/2a) is returned whatever its sign.
float utQuadraticFormula_FindLowestPositiveRoot(float a, float b, float c);

// The earliest time t >= 0 at which something leaving posA (moving with velA) at `speed` can reach the
// point moving from posB with velB, or -1 (also for a speed of 0 or less).
float utPredictCollisionTime(const mlVector3D& posA, const mlVector3D& velA, const mlVector3D& posB,
                             const mlVector3D& velB, float speed);
