// Moving a value or a point toward a target by at most a given distance (steering and camera follow).
#pragma once
#include "foundation/maths/ML_Vector3D.h"

// out = a moved toward b by at most `limit`; true when the limit held it back (out short of b).
bool utIterpolateDistLimit(float a, float b, float limit, float& out);
// out = from moved toward `to` by at most `limit`; true unless `to` is strictly within reach. A direction
// too small or too large to normalise leaves out at `from`.
bool utIterpolateDistLimit(const mlVector3D& from, const mlVector3D& to, float limit, mlVector3D& out);
// from moved `dist` toward `to` (it may pass it); from itself when the direction cannot be normalised.
mlVector3D utIterpolateDist(const mlVector3D& from, const mlVector3D& to, float dist);
