// Re-bases the keys of a spline in place into another coordinate frame, and converts the old 3-D form of
// rotation splines (vector part only, scalar part implied non-positive) into a 4-D quaternion spline.
#pragma once
#include "animation/AN_AnimationSpline.h"

class anPackedQuaternion;
class mlTransform;
class mlVector3D;
class mlVector4D;

// Every key of a Linear, Cubic or CubicC2 spline rotated by xf's rotation (scale and translation ignored):
// quaternions keep w and have their vector part rotated. Other key types are left as they are.
void TransformRotationSpline(anAnimationSpline<mlVector4D>* spline, const mlTransform& xf);
void TransformRotationSpline(anAnimationSpline<anPackedQuaternion>* spline, const mlTransform& xf);
void TransformRotationSpline(anAnimationSpline<mlVector3D>* spline, const mlTransform& xf);
// Every key vector of a Linear, Cubic or CubicC2 spline mapped by xf's scale and rotation, without its
// translation.
void TransformTranslationSpline(anAnimationSpline<mlVector3D>* spline, const mlTransform& xf);
// A new Cubic 4-D spline following the 3-D rotation spline at three points per segment; the caller owns it.
anAnimationSpline<mlVector4D>* anConvert3DTo4DSpline(anAnimationSpline<mlVector3D>* source);
