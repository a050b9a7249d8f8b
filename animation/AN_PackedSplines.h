// The packed rotation splines: the key types over anPackedQuaternion evaluate in floats into one shared
// decode quaternion, keep their keys on a time axis stretched by 10, and are made from 4-D splines by
// packSpline.
#pragma once
#include "animation/AN_AnimationSplineConstant.h"
#include "animation/AN_AnimationSplineCubic.h"
#include "animation/AN_AnimationSplineCubicC2.h"
#include "animation/AN_AnimationSplineLinear.h"
#include "animation/AN_AnimationSplineScalar.h"
#include "animation/AN_PackedQuaternion.h"
#include "foundation/maths/ML_Quaternion.h"

// Where the keyed packed splines leave their value (w, x, y, z, not normalised); read it before the next
// packed evaluation.
extern mlQuaternion anGlobalQuaternion;

// Packed rotation splines are keyed on 10 × the channel time.
inline constexpr float c_anAnimationTimeDilation = 10.0f;

// A packed spline of the same key type as `source` on the dilated time axis; null for a Scalar or any other
// type. The source is not changed; the caller owns the result.
anAnimationSpline<anPackedQuaternion>* packSpline(anAnimationSpline<mlVector4D>* source);

// Evaluation of the packed key types: value into anGlobalQuaternion, weighted value and velocity in packed
// arithmetic into the argument.
template <>
void anAnimationSplineConstant<anPackedQuaternion>::GetData(anPackedQuaternion& out, float time) const;
template <>
void anAnimationSplineConstant<anPackedQuaternion>::GetData(anPackedQuaternion& out, float time, float weight) const;
template <>
void anAnimationSplineLinear<anPackedQuaternion>::GetData(anPackedQuaternion& out, float time) const;
template <>
void anAnimationSplineLinear<anPackedQuaternion>::GetData(anPackedQuaternion& out, float time, float weight) const;
template <>
void anAnimationSplineLinear<anPackedQuaternion>::GetVelocity(anPackedQuaternion& out, float time) const;
template <>
void anAnimationSplineCubic<anPackedQuaternion>::GetData(anPackedQuaternion& out, float time) const;
template <>
void anAnimationSplineCubic<anPackedQuaternion>::GetData(anPackedQuaternion& out, float time, float weight) const;
template <>
void anAnimationSplineCubic<anPackedQuaternion>::GetVelocity(anPackedQuaternion& out, float time) const;
template <>
void anAnimationSplineCubic<anPackedQuaternion>::ConvertTangentsToPoints(bool fromVersion1);
template <>
void anAnimationSplineCubicC2<anPackedQuaternion>::GetData(anPackedQuaternion& out, float time) const;
template <>
void anAnimationSplineCubicC2<anPackedQuaternion>::GetData(anPackedQuaternion& out, float time, float weight) const;
template <>
void anAnimationSplineCubicC2<anPackedQuaternion>::GetVelocity(anPackedQuaternion& out, float time) const;

// The rotation a packed spline gives at a dilated time, not normalised: what the keyed types leave in
// anGlobalQuaternion, or the value a Scalar spline returns itself.
mlQuaternion anEvaluatePackedRotation(const anAnimationSpline<anPackedQuaternion>& spline, float dilatedTime);

// Largest 4-D distance between a 4-D rotation spline and a packed one (evaluated at 10 × t), sampled every
// `step` seconds up to the longer of the two on the channel's time axis (0 when there is no sample).
float GetMaximumDifference(const anAnimationSpline<mlVector4D>* a, const anAnimationSpline<anPackedQuaternion>* b,
                           float step);
