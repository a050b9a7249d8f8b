/*
 * Evaluates rotation splines with packed keys and makes them from float splines. GetData without a
 * weight leaves its argument alone and puts the result in anGlobalQuaternion in float precision,
 * so a later evaluation overwrites it; GetData with a weight and GetVelocity write a packed result
 * to `out`. packSpline builds the packed splines with dilated key times, which is why
 * anEvaluatePackedRotation and the other evaluations expect dilated time. GetMaximumDifference
 * measures what the packing has cost.
 */
#include "animation/AN_PackedSplines.h"

#include "foundation/maths/ML_Vector4D.h"

#include <algorithm>
#include <cmath>
#include <vector>

mlQuaternion anGlobalQuaternion(0.0f, 0.0f, 0.0f, 0.0f);

namespace {

using Packed = anPackedQuaternion;

// Velocities of CubicC2 keys per dilated time unit.
constexpr float kVelocityPerDilatedUnit = 0.1f;

// Stores Σ weight·value of the given keys, decoded, in the shared quaternion.
void StoreWeighted(std::initializer_list<std::pair<float, const Packed*>> terms) {
  // Sums the raw integers in floats and scales once at the end, so nothing is truncated between
  // the terms.
  float w = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f;
  for (const auto& [weight, value] : terms) {
    w += weight * static_cast<float>(value->w);
    x += weight * static_cast<float>(value->x);
    y += weight * static_cast<float>(value->y);
    z += weight * static_cast<float>(value->z);
  }
  anGlobalQuaternion = mlQuaternion(w * anPackedQuaternionRes, x * anPackedQuaternionRes, y * anPackedQuaternionRes,
                                    z * anPackedQuaternionRes);
}

void StoreDecoded(const Packed& value) {
  StoreWeighted({{1.0f, &value}});
}

Packed Zero() {
  return Packed(0, 0, 0, 0);
}

// The shared quaternion encoded again.
Packed EncodeGlobal() {
  return Packed(mlVector4D(anGlobalQuaternion.w, anGlobalQuaternion.x, anGlobalQuaternion.y, anGlobalQuaternion.z));
}

// The packed value of the spline at `time`, times the weight; the shared quaternion keeps what it held.
Packed WeightedThroughGlobal(const anAnimationSpline<Packed>& spline, float time, float weight) {
  const mlQuaternion saved = anGlobalQuaternion;
  // Stays unset: GetData of the splines that use this helper stores its result in the shared
  // quaternion instead.
  Packed unused;
  spline.GetData(unused, time);
  const Packed result = EncodeGlobal() * weight;
  anGlobalQuaternion = saved;
  return result;
}

}  // namespace

template <>
void anAnimationSplineConstant<Packed>::GetData(Packed&, float time) const {
  if (keyFrameCount == 0) {
    StoreDecoded(Zero());
    return;
  }
  // Called for its side effect: it sets keyIndexCache, which the next line reads. The tween is not
  // needed, as a key's value holds until the next key.
  GetKeyAndTween(time);
  StoreDecoded(keys[keyIndexCache].data);
}

template <>
void anAnimationSplineConstant<Packed>::GetData(Packed& out, float time, float weight) const {
  if (keyFrameCount == 0) {
    out = Zero();
    return;
  }
  GetKeyAndTween(time);
  out = keys[keyIndexCache].data * weight;
}

template <>
void anAnimationSplineLinear<Packed>::GetData(Packed&, float time) const {
  if (keyFrameCount == 0) {
    StoreDecoded(Zero());
    return;
  }
  const float u = GetKeyAndTween(time);
  const int i = keyIndexCache;
  // Also guards the read of keys[i + 1] below, which relies on the tween being 0 at the last key.
  if (u == 0.0f) {
    StoreDecoded(keys[i].data);
    return;
  }
  StoreWeighted({{1.0f - u, &keys[i].data}, {u, &keys[i + 1].data}});
}

template <>
void anAnimationSplineLinear<Packed>::GetData(Packed& out, float time, float weight) const {
  if (keyFrameCount == 0) {
    out = Zero();
    return;
  }
  const float u = GetKeyAndTween(time);
  const int i = keyIndexCache;
  if (u == 0.0f) {
    out = keys[i].data * weight;
    return;
  }
  // Both products are truncated before they are added, unlike in the overload above: raw values 3
  // and 5 halfway at weight 1 give 1 + 2 = 3, not 4.
  out = keys[i].data * ((1.0f - u) * weight) + keys[i + 1].data * (u * weight);
}

template <>
void anAnimationSplineLinear<Packed>::GetVelocity(Packed& out, float time) const {
  out = Zero();
  if (keyFrameCount == 0) return;
  GetKeyAndTween(time);
  const int i = keyIndexCache;
  if (i >= keyFrameCount - 1) return;
  const float duration = keys[i + 1].time - keys[i].time;
  if (duration == 0.0f) return;
  // The slope in raw units per dilated time unit: from 0 to 3000 over a duration of 4 gives 750.
  // On the last key, and between keys at the same time, the result stays zero.
  out = (keys[i + 1].data - keys[i].data) * (1.0f / duration);
}

template <>
void anAnimationSplineCubic<Packed>::GetData(Packed&, float time) const {
  if (keyFrameCount == 0) {
    StoreDecoded(Zero());
    return;
  }
  const float u = GetKeyAndTween(time);
  const int i = keyIndexCache;
  const auto& k = keys[i];
  if (i == keyFrameCount - 1 || u == 0.0f) {
    StoreDecoded(k.data);
    return;
  }
  const float u2 = u * u, u3 = u2 * u;
  // The weights of the cubic that passes through four points at u = 0, 1/3, 2/3 and 1. They add up
  // to 1; at u = 0.5 they are -1/16, 9/16, 9/16 and -1/16.
  StoreWeighted({{1.0f - 5.5f * u + 9.0f * u2 - 4.5f * u3, &k.data},
                 {9.0f * u - 22.5f * u2 + 13.5f * u3, &k.thirdPoint},
                 {-4.5f * u + 18.0f * u2 - 13.5f * u3, &k.twoThirdsPoint},
                 {u - 4.5f * u2 + 4.5f * u3, &keys[i + 1].data}});
}

template <>
void anAnimationSplineCubic<Packed>::GetData(Packed& out, float time, float weight) const {
  out = WeightedThroughGlobal(*this, time, weight);
}

template <>
void anAnimationSplineCubic<Packed>::GetVelocity(Packed& out, float time) const {
  out = Zero();
  if (keyFrameCount == 0) return;
  const float u = GetKeyAndTween(time);
  const int i = keyIndexCache;
  if (i == keyFrameCount - 1) return;
  const auto& k = keys[i];
  const float duration = keys[i + 1].time - k.time;
  if (duration == 0.0f) return;
  const float u2 = u * u;
  // The derivatives in u of the weights in GetData; the division by the duration below turns them
  // into a rate over time.
  out = k.data * (-5.5f + 18.0f * u - 13.5f * u2) + k.thirdPoint * (9.0f - 45.0f * u + 40.5f * u2) +
        k.twoThirdsPoint * (-4.5f + 36.0f * u - 40.5f * u2) + keys[i + 1].data * (1.0f - 9.0f * u + 13.5f * u2);
  out *= 1.0f / duration;
}

template <>
void anAnimationSplineCubic<Packed>::ConvertTangentsToPoints(bool fromVersion1) {
  // On entry thirdPoint and twoThirdsPoint hold the tangents at the start and end of the segment;
  // on return they hold the curve's values at 1/3 and 2/3 of it. A second run would take points
  // for tangents. The factors over 27 are the Hermite weights at those two places: from 0 to 2700
  // with both tangents 2700 / d, the points come out at about 900 and 1800.
  const int n = keyFrameCount;
  const float third = 1.0f / 27.0f;
  for (int i = 0; i + 1 < n; ++i) {
    auto& k = keys[i];
    const Packed p0 = k.data, p1 = keys[i + 1].data;
    // Copied first, because the second point still needs both tangents after the first has
    // overwritten one.
    const Packed a = k.thirdPoint, b = k.twoThirdsPoint;
    const float d = keys[i + 1].time - k.time;
    if (fromVersion1) {
      // Packed operators truncate and clamp after each step, while the path below truncates once
      // at the end, so the two can give different points and cannot be merged.
      k.thirdPoint = (p0 * 20.0f + p1 * 7.0f + (a * 4.0f - b * 2.0f) * d) * third;
      k.twoThirdsPoint = (p0 * 7.0f + p1 * 20.0f + (a * 2.0f - b * 4.0f) * d) * third;
      continue;
    }
    // In floats, each result truncated and kept in 16 bits (multiplying by 1 keeps the low 16 bits).
    auto point = [&](float c0, float c1, float ca, float cb, std::int16_t Packed::*field) {
      Packed result = Zero();
      const float value = (c0 * static_cast<float>(p0.*field) + c1 * static_cast<float>(p1.*field) +
                           (ca * static_cast<float>(a.*field) + cb * static_cast<float>(b.*field)) * d) *
                          third;
      result.*field = 1;
      result *= value;
      return result.*field;
    };
    for (auto field : {&Packed::w, &Packed::x, &Packed::y, &Packed::z}) {
      k.thirdPoint.*field = point(20.0f, 7.0f, 4.0f, -2.0f, field);
      k.twoThirdsPoint.*field = point(7.0f, 20.0f, 2.0f, -4.0f, field);
    }
  }
  // No segment starts at the last key, so both its points take its own value.
  if (n > 0) keys[n - 1].thirdPoint = keys[n - 1].twoThirdsPoint = keys[n - 1].data;
}

template <>
void anAnimationSplineCubicC2<Packed>::GetData(Packed&, float time) const {
  if (keyFrameCount == 0) {
    StoreDecoded(Zero());
    return;
  }
  const float u = GetKeyAndTween(time);
  const int i = keyIndexCache;
  const auto& k = keys[i];
  if (u == 0.0f) {
    StoreDecoded(k.data);
    return;
  }
  const auto& next = keys[i + 1];
  const float d = next.time - k.time;
  const float u2 = u * u, u3 = u2 * u;
  // Hermite weights, with velocities multiplied by the duration because u runs from 0 to 1. At u =
  // 0.5 the two values count half each and the velocities d/8 and -d/8.
  const float h00 = 1.0f - 3.0f * u2 + 2.0f * u3;
  StoreWeighted({{h00, &k.data},
                 {1.0f - h00, &next.data},
                 {d * (u - 2.0f * u2 + u3), &k.velocity},
                 {d * (u3 - u2), &next.velocity}});
}

template <>
void anAnimationSplineCubicC2<Packed>::GetData(Packed& out, float time, float weight) const {
  out = WeightedThroughGlobal(*this, time, weight);
}

template <>
void anAnimationSplineCubicC2<Packed>::GetVelocity(Packed& out, float time) const {
  out = Zero();
  if (keyFrameCount == 0) return;
  const float u = GetKeyAndTween(time);
  const int i = keyIndexCache;
  if (i == keyFrameCount - 1) return;
  const auto& k = keys[i];
  const auto& next = keys[i + 1];
  const float d = next.time - k.time;
  if (d == 0.0f) return;
  const float u2 = u * u;
  // Velocities become changes per segment to match the derivatives in u, and the final 1 / d
  // brings the sum back to a rate over time. At u = 0 only v0 counts, which gives the key's own
  // velocity apart from truncation.
  const Packed v0 = k.velocity * d, v1 = next.velocity * d;
  out = (k.data * (6.0f * u2 - 6.0f * u) + v0 * (1.0f - 4.0f * u + 3.0f * u2) + next.data * (6.0f * u - 6.0f * u2) +
         v1 * (3.0f * u2 - 2.0f * u)) *
        (1.0f / d);
}

// Returns a new spline of the matching kind and leaves the source as it is; null for a null source
// or a kind not tested for here.
anAnimationSpline<Packed>* packSpline(anAnimationSpline<mlVector4D>* source) {
  if (source == nullptr) return nullptr;
  const int n = source->GetKeyFrameCount();
  std::vector<float> times(static_cast<std::size_t>(n));
  std::vector<Packed> values(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const float t = source->GetKeyTime(k);
    times[k] = c_anAnimationTimeDilation * t;
    // Sampled at the undilated time, since the source still runs on its own time scale.
    values[k] = Packed(source->GetDataSlow(t));
  }
  if (dynamic_cast<anAnimationSplineConstant<mlVector4D>*>(source) != nullptr) {
    return new anAnimationSplineConstant<Packed>(n, times.data(), values.data());
  }
  if (dynamic_cast<anAnimationSplineLinear<mlVector4D>*>(source) != nullptr) {
    return new anAnimationSplineLinear<Packed>(n, times.data(), values.data());
  }
  if (auto* cubic = dynamic_cast<anAnimationSplineCubic<mlVector4D>*>(source)) {
    std::vector<Packed> points(static_cast<std::size_t>(3 * n));
    for (int k = 0; k < n; ++k) {
      const auto& key = cubic->GetKeys()[k];
      // Three values per key, in this order: key 2 takes places 6, 7 and 8.
      points[3 * k] = Packed(key.data);
      points[3 * k + 1] = Packed(key.thirdPoint);
      points[3 * k + 2] = Packed(key.twoThirdsPoint);
    }
    return new anAnimationSplineCubic<Packed>(n, times.data(), points.data());
  }
  if (auto* c2 = dynamic_cast<anAnimationSplineCubicC2<mlVector4D>*>(source)) {
    std::vector<Packed> velocities(static_cast<std::size_t>(n));
    // Stretching the time shrinks a rate, so this factor has to change together with the dilation
    // of the key times: a velocity of 0.5 becomes 0.05, stored as 1500.
    for (int k = 0; k < n; ++k) velocities[k] = Packed(c2->GetKeys()[k].velocity * kVelocityPerDilatedUnit);
    return new anAnimationSplineCubicC2<Packed>(n, times.data(), values.data(), velocities.data());
  }
  return nullptr;
}

mlQuaternion anEvaluatePackedRotation(const anAnimationSpline<Packed>& spline, float dilatedTime) {
  Packed value = Zero();
  spline.GetData(value, dilatedTime);
  // Compares the address of the type name, not its text. This one kind delivers through the
  // argument; for the others the result is in the shared quaternion and is returned as a copy.
  if (&spline.GetSplineType() != &anAnimationSplineScalar_TypeName) return anGlobalQuaternion;
  const mlVector4D decoded = value.Decode();
  return mlQuaternion(decoded.x, decoded.y, decoded.z, decoded.w);
}

float GetMaximumDifference(const anAnimationSpline<mlVector4D>* a, const anAnimationSpline<Packed>* b, float step) {
  // `b` measures its length in dilated time, so it is scaled down to the unit of `a` before the
  // longer one is taken.
  const float length = std::max(a->GetLength(), b->GetLength() * 0.1f);
  float largest = 0.0f;
  // `step` must be positive or the loop does not end. The end time itself is not sampled, and two
  // splines of length 0 give 0.
  for (float t = 0.0f; t < length; t += step) {
    const mlVector4D va = a->GetDataSlow(t);
    const mlQuaternion vb = anEvaluatePackedRotation(*b, c_anAnimationTimeDilation * t);
    // The vector keeps w in its x, so its members pair with the quaternion's shifted by one.
    const float dw = va.x - vb.w, dx = va.y - vb.x, dy = va.z - vb.y, dz = va.w - vb.z;
    largest = std::max(largest, dw * dw + dx * dx + dy * dy + dz * dz);
  }
  return std::sqrt(largest);
}
