// The snow's wave and pattern helpers: a parabolic wave of period 1, and the cubic pattern cells of the
// snow's repeat distance that keep the clusters about the focus point.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

// The snow pattern's cell size and the bias added to the focus point when the clusters wrap.
extern float g_snowPatternRepeatDistance;
extern mlVector3D g_snowPatternRepeatBias;

// floor as the snow takes it: a negative value less 0.99999994, truncated toward zero; others truncated.
float gmSnowFloor(float value);
// x = phase x harmonic, f = x - floor(x): 8 f (1 - f) - 1, from -1 at whole numbers to 1 at halves.
float FastNormalisedSin(float phase, int harmonic);
// Per component: q = p / R, less floor(q + 0.5), plus 0.5: where p lies in its cell, each in [0, 1).
mlVector3D FindPatternFraction(const mlVector3D& position);
// Per component: R floor(0.5 + (target + bias) / R - p / R), the whole cells that bring p nearest the target.
mlVector3D FindNearestInPattern(float repeatDistance, const mlVector3D& position, const mlVector3D& target);
