/*
 * Rewrites spline keys in place for another coordinate frame and builds 4-D rotation splines from
 * 3-D ones. The Transform functions differ only in the map they hand to MapKeyValues, which finds
 * the key type at run time. The conversion instead samples its source and creates a new spline.
 */
#include "animation/AN_SplineTransforms.h"

#include "animation/AN_PackedSplines.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector4D.h"

#include <cmath>
#include <vector>

namespace {

// Applies `map` to every value a key of a Linear, Cubic or CubicC2 spline holds.
template <class T, class Map>
void MapKeyValues(anAnimationSpline<T>* spline, Map map) {
  // The concrete key type is known only at run time; when no cast matches, the spline is left
  // unchanged.
  if (auto* linear = dynamic_cast<anAnimationSplineLinear<T>*>(spline)) {
    for (int i = 0; i < linear->GetKeyFrameCount(); ++i) linear->GetKeys()[i].data = map(linear->GetKeys()[i].data);
  } else if (auto* cubic = dynamic_cast<anAnimationSplineCubic<T>*>(spline)) {
    for (int i = 0; i < cubic->GetKeyFrameCount(); ++i) {
      auto& key = cubic->GetKeys()[i];
      key.data = map(key.data);
      key.thirdPoint = map(key.thirdPoint);
      key.twoThirdsPoint = map(key.twoThirdsPoint);
    }
  } else if (auto* c2 = dynamic_cast<anAnimationSplineCubicC2<T>*>(spline)) {
    for (int i = 0; i < c2->GetKeyFrameCount(); ++i) {
      auto& key = c2->GetKeys()[i];
      key.data = map(key.data);
      // A velocity can share the value's map only while that map adds no constant offset, so a map
      // that translates must not be passed in.
      key.velocity = map(key.velocity);
    }
  }
}

mlTransform RotationOnly(const mlTransform& xf) {
  mlTransform r(xf);
  r.SetScale(1.0f);
  r.SetTranslation(mlVector3DZero);
  return r;
}

// The quaternion a 3-D rotation value stands for: w = -sqrt(1 - |v|²) inside the unit ball; outside it the
// vector is continued onto the other half of the sphere.
mlVector4D ConvertTo4D(const mlVector3D& v) {
  const float s = 1.0f - v.x * v.x - v.y * v.y - v.z * v.z;
  // For example, (0.6, 0, 0) leaves s = 0.64 and gives (-0.8, 0.6, 0, 0).
  if (s >= 0.0f) return mlVector4D(-std::sqrt(s), v.x, v.y, v.z);
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // The length is above 1 here, so the division is sound. For (1.2, 0, 0) c.x is 1.2 - 2 = -0.8
  // and the scalar part becomes +0.6.
  const mlVector3D c(v.x - 2.0f * v.x / length, v.y - 2.0f * v.y / length, v.z - 2.0f * v.z / length);
  const float rest = 1.0f - c.x * c.x - c.y * c.y - c.z * c.z;
  // Beyond length 3, c itself leaves the unit ball and rest turns negative; the clamp keeps the
  // root real.
  return mlVector4D(std::sqrt(rest > 0.0f ? rest : 0.0f), c.x, c.y, c.z);
}

}  // namespace

void TransformRotationSpline(anAnimationSpline<mlVector4D>* spline, const mlTransform& xf) {
  const mlTransform r = RotationOnly(xf);
  MapKeyValues(spline, [&r](const mlVector4D& q) {
    // The scalar part is stored in x and the vector part in y, z and w, so x passes through
    // untouched.
    const mlVector3D v = r.TransformVector(mlVector3D(q.y, q.z, q.w));
    return mlVector4D(q.x, v.x, v.y, v.z);
  });
}

void TransformRotationSpline(anAnimationSpline<anPackedQuaternion>* spline, const mlTransform& xf) {
  const mlTransform r = RotationOnly(xf);
  MapKeyValues(spline, [&r](const anPackedQuaternion& q) { return q.GetTransformed(r); });
}

void TransformRotationSpline(anAnimationSpline<mlVector3D>* spline, const mlTransform& xf) {
  const mlTransform r = RotationOnly(xf);
  MapKeyValues(spline, [&r](const mlVector3D& v) { return r.TransformVector(v); });
}

void TransformTranslationSpline(anAnimationSpline<mlVector3D>* spline, const mlTransform& xf) {
  MapKeyValues(spline, [&xf](const mlVector3D& v) { return xf.TransformVector(v); });
}

// Only reads the source, which stays with the caller.
anAnimationSpline<mlVector4D>* anConvert3DTo4DSpline(anAnimationSpline<mlVector3D>* source) {
  const int n = source->GetKeyFrameCount();
  std::vector<float> times(static_cast<std::size_t>(n));
  std::vector<mlVector4D> points(static_cast<std::size_t>(3 * n));
  for (int k = 0; k < n; ++k) {
    const float t = source->GetKeyTime(k);
    // The last key has no following segment, so its three points all fall on its own time.
    const float d = k + 1 < n ? source->GetKeyTime(k + 1) - t : 0.0f;
    times[k] = t;
    points[3 * k] = ConvertTo4D(source->GetDataSlow(t));
    points[3 * k + 1] = ConvertTo4D(source->GetDataSlow(t + d / 3.0f));
    points[3 * k + 2] = ConvertTo4D(source->GetDataSlow(t + 2.0f * d / 3.0f));
  }
  return new anAnimationSplineCubic<mlVector4D>(n, times.data(), points.data());
}
