// Writes animation spline blocks in either serialiser form for tests, fuzz seeds and benchmarks (the engine
// only reads them): keyed blocks of the current form and of the first one, Scalar blocks, and any spline
// object as the block that reads back into it. Header-only.
#pragma once
#include "animation/AN_PackedSplines.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "tests/support/TS_SerialiserWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace ts {

inline void SplineValue(SerialiserWriter& w, float v) {
  w.Float(v).NewLine();
}
inline void SplineValue(SerialiserWriter& w, const mlVector3D& v) {
  w.Text("( ").Float(v.x).Float(v.y).Float(v.z).Text(" )").NewLine();
}
inline void SplineValue(SerialiserWriter& w, const mlVector4D& v) {
  w.Text("( ").Float(v.x).Float(v.y).Float(v.z).Float(v.w).Text(" )").NewLine();
}
inline void SplineValue(SerialiserWriter& w, const anPackedQuaternion& v) {
  w.Short(v.w).Short(v.x).Short(v.y).Short(v.z).NewLine();
}

// One key: its time and its values in record order.
template <class T>
struct SplineKey {
  float time;
  std::vector<T> values;
};

inline void SplineHeader(SerialiserWriter& w, const std::string& type, int version) {
  w.BeginBlock(type).Text("Version\t").Int(version).NewLine();
}

// A keyed block of the current form (version 2); `count`, when given, replaces the number of keys written.
template <class T>
void WriteKeyedSpline(SerialiserWriter& w, const std::string& type, const std::vector<SplineKey<T>>& keys,
                      int subVersion, std::optional<int> count = std::nullopt) {
  SplineHeader(w, type, 2);
  w.Text("keyFrameCount:\t").Int(count.value_or(static_cast<int>(keys.size()))).NewLine();
  w.Text("SubVersion\t").Int(subVersion).NewLine();
  w.Text("keyDataArray:\n");
  for (const auto& key : keys) {
    w.Float(key.time).NewLine();
    for (const T& v : key.values) SplineValue(w, v);
  }
  w.EndBlock();
}

// A keyed block of the first form: the count, then one block per array ("keyTimeArray", then the named
// value arrays, value k of every key in the k-th).
template <class T>
void WriteKeyedSpline1(SerialiserWriter& w, const std::string& type, const std::vector<SplineKey<T>>& keys,
                       const std::vector<std::string>& arrays) {
  SplineHeader(w, type, 1);
  w.Text("keyFrameCount:\t").Int(static_cast<int>(keys.size())).NewLine();
  w.BeginBlock("keyTimeArray");
  for (const auto& key : keys) w.Float(key.time).NewLine();
  w.EndBlock();
  for (std::size_t a = 0; a < arrays.size(); ++a) {
    w.BeginBlock(arrays[a]);
    for (const auto& key : keys) SplineValue(w, key.values[a]);
    w.EndBlock();
  }
  w.EndBlock();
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
