// Replacing a spline by a cheaper one of another key type that stays within a tolerance of it: the error
// measure between two splines, the reduction that keeps the cheapest acceptable fit, and its switches.
// The fitting constructors themselves belong to the key types.
#pragma once
#include "animation/AN_AnimationSpline.h"

// When set, fitting places keys without adjusting their values.
extern bool g_disableJiggle;
// The size of one adjustment step, relative to the tolerance.
extern float g_jiggleResolution;

// Largest distance between two splines sampled every `step` up to the longer length (0 when both are empty).
template <class T>
float GetMaximumDifference(const anAnimationSpline<T>* a, const anAnimationSpline<T>* b, float step);

// Replaces *spline by the fit (Linear, CubicC2, Cubic, Scalar; the earlier wins a tie) that stays strictly
// within the tolerance and saves the most memory; keeps it when none does.
template <class T>
void ReduceSpline(anAnimationSpline<T>** spline, float tolerance, float step);

// Replaces *spline by its Linear fit, however far that lies from it.
template <class T>
void ReduceToLinear(anAnimationSpline<T>** spline, float tolerance, float step);
