// Writes animation spline blocks in either serialiser form for tests, fuzz seeds and benchmarks (the engine
// only reads them): keyed blocks of the current form and of the first one. Header-only and free of the
// animation library, so that the seed generator can use it.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "tests/support/TS_SerialiserWriter.h"

#include <cstdint>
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
// A packed rotation value: four 16-bit integers w, x, y, z.
struct PackedValue {
  std::int16_t w, x, y, z;
};
inline void SplineValue(SerialiserWriter& w, const PackedValue& v) {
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

}  // namespace ts
