// Writes any animation spline object as the block that reads back into it (current form), and Scalar
// blocks around a nested float spline. Header-only; needs the animation library.
#pragma once
#include "animation/AN_PackedSplines.h"
#include "tests/support/TS_SplineWriter.h"

namespace ts {

inline void SplineValue(SerialiserWriter& w, const anPackedQuaternion& v) {
  SplineValue(w, PackedValue{v.w, v.x, v.y, v.z});
}

template <class T>
void WriteSpline(SerialiserWriter& w, const anAnimationSpline<T>& spline);

// A Scalar block: the direction, then the nested float spline.
template <class T>
void WriteScalarSpline(SerialiserWriter& w, const T& direction, const anAnimationSpline<float>* scalar, int version) {
  SplineHeader(w, "Scalar", version);
  if (version == 2) {
    w.Text("keyFrameCount:\t").Int(scalar != nullptr ? scalar->GetKeyFrameCount() : 0).NewLine();
    w.Text("SubVersion\t").Int(1).NewLine();
  }
  SplineValue(w, direction);
  if (scalar != nullptr) WriteSpline<float>(w, *scalar);
  w.EndBlock();
}

template <class Spline, class T, class Values>
bool WriteIf(SerialiserWriter& w, const anAnimationSpline<T>& spline, const char* type, int subVersion, Values values) {
  const auto* keyed = dynamic_cast<const Spline*>(&spline);
  if (keyed == nullptr) return false;
  std::vector<SplineKey<T>> keys;
  for (int i = 0; i < keyed->GetKeyFrameCount(); ++i) {
    const auto& k = keyed->GetKeys()[i];
    keys.push_back({k.time, values(k)});
  }
  WriteKeyedSpline<T>(w, type, keys, subVersion);
  return true;
}

// The block that reads back into the same spline (current form).
template <class T>
void WriteSpline(SerialiserWriter& w, const anAnimationSpline<T>& spline) {
  using V = std::vector<T>;
  if (WriteIf<anAnimationSplineConstant<T>>(w, spline, "Constant", 1, [](const auto& k) { return V{k.data}; })) return;
  if (WriteIf<anAnimationSplineLinear<T>>(w, spline, "Linear", 1, [](const auto& k) { return V{k.data}; })) return;
  if (WriteIf<anAnimationSplineCubic<T>>(w, spline, "Cubic", 2, [](const auto& k) {
        return V{k.data, k.thirdPoint, k.twoThirdsPoint};
      })) {
    return;
  }
  if (WriteIf<anAnimationSplineCubicC2<T>>(w, spline, "CubicC2", 1, [](const auto& k) {
        return V{k.data, k.velocity};
      })) {
    return;
  }
  if (const auto* scalar = dynamic_cast<const anAnimationSplineScalar<T>*>(&spline)) {
    WriteScalarSpline<T>(w, scalar->GetDirection(), scalar->GetScalarSpline(), 2);
  }
}

}  // namespace ts
