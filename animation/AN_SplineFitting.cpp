/*
 * Fits cheaper key-framed splines to a source and chooses among them. The fitter samples the
 * source on a fixed grid, then moves each new key forward step by step, with the key type's
 * GetMaxDiff2 measuring the error and its Jiggle nudging values when the error passes the
 * tolerance. All three share one sample array, so they must be given the same step. The Scalar fit
 * reduces its source to a float curve and runs the other fits on that. ReduceSpline builds the
 * candidates, weighs distance against memory cost and replaces the caller's spline.
 */
#include "animation/AN_SplineFitting.h"

#include "animation/AN_AnimationSplineConstant.h"
#include "animation/AN_AnimationSplineCubic.h"
#include "animation/AN_AnimationSplineCubicC2.h"
#include "animation/AN_AnimationSplineLinear.h"
#include "animation/AN_AnimationSplineScalar.h"
#include "animation/AN_SplineValue.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>
#include <vector>

bool g_disableJiggle = false;
float g_jiggleResolution = 0.1f;

namespace {
// Samples beyond int(L/h): the sample array always reaches past the source's end.
constexpr int kExtraSamples = 10;
// Adjustment passes per Jiggle.
constexpr int kMaximumJigglePasses = 100;
// Cubic and CubicC2 adjustment ends when a pass gains less than this.
constexpr float kJiggleGain = 0.000001f;
// CubicC2 keys at the source's end take the velocity this long before it.
constexpr float kEndVelocityOffset = 0.01f;
// IsIdentity samples every 1/300.
constexpr float kIdentityStep = 0.0033333334f;
}  // namespace

// The greedy key placement shared by the Linear, Cubic and CubicC2 fitting constructors.
template <class Spline>
class anSplineFitter {
 public:
  using Key = typename Spline::KeyData;
  using T = decltype(Key{}.data);

  // Holds references to the spline and source only for the length of the fit. The step must be
  // positive, since it divides the length and advances the search.
  anSplineFitter(Spline& spline, const anAnimationSpline<T>* source, float tolerance, float step)
      : m_spline(spline), m_source(source), m_tolerance(tolerance), m_step(step) {}

  // The last key slides forward one step at a time; once even an adjusted spline misses the
  // tolerance, the saved pair of keys is put back and a further key is begun. Reaching the
  // source's end finishes the search whatever the error is, so a caller that needs the tolerance
  // has to measure the result, as ReduceSpline does.
  void Fit() {
    const float length = m_source->GetLength();
    const int steps = static_cast<int>(length / m_step);
    // The error measure rounds times to the nearest sample and can land beyond the whole steps: a
    // length of 1.06 with step 0.1 gives steps = 10, but its end rounds to sample 11.
    const int sampleCount = steps + kExtraSamples;
    std::vector<T> samples(static_cast<std::size_t>(sampleCount));
    float t = 0.0f;
    for (int k = 0; k < sampleCount; ++k) {
      samples[k] = m_source->GetDataSlow(t);
      t += m_step;
    }
    m_spline.keyFrameCount = 0;
    m_spline.keyIndexCache = 0;
    m_spline.keys = new Key[static_cast<std::size_t>(2 * steps + 2)]();
    Key* keys = m_spline.keys;

    // Distance2 returns a squared distance, so it is compared with the squared tolerance.
    const float eps2 = m_tolerance * m_tolerance;
    // Skips the flat start by comparing with sample 0 rather than with the neighbour, so a slow
    // drift still ends the run. With tolerance 0.1 and samples 0, 0.05, 0.08, 0.2, first becomes 2
    // and key 0 is placed at two steps.
    int first = 0;
    while (first + 1 < sampleCount && anSplineValue::Distance2(samples[first + 1], samples[0]) <= eps2) ++first;
    Place(0, static_cast<float>(first) * m_step, length);
    m_spline.keyFrameCount = 1;
    // A Linear spline that stays near one value is finished with a single key; the other types go
    // on to at least two.
    if constexpr (kIsLinear) {
      if (m_spline.GetMaxDiff2(0.0f, length, samples.data(), m_step) < m_tolerance) return;
    }
    // Jiggle visits keys up to keyFrameCount, so the count already includes the key that the loop
    // is about to place.
    m_spline.keyFrameCount = 2;
    float previous = keys[0].time;
    for (;;) {
      const int n = m_spline.keyFrameCount;
      float at = std::min(length, previous + m_step);
      // Only the last two keys are still moving, so the error window opens at the key before them.
      // With n = 5 it starts at keys[2].time and Jiggle(2) adjusts keys 3 and 4; with n = 2 it
      // starts at 0 and Jiggle(-1) adjusts keys 0 and 1.
      const float t0 = n < 3 ? 0.0f : keys[n - 3].time;
      PlaceWithPrevious(n, at, length);
      // The state to return to when an extension fails. Both keys are saved because Jiggle, and
      // for a Cubic the new control points, change the previous key too.
      Key good[2] = {keys[n - 2], keys[n - 1]};
      bool stop = false;
      for (;;) {
        at = std::min(length, at + m_step);
        PlaceWithPrevious(n, at, length);
        float e = m_spline.GetMaxDiff2(t0, at, samples.data(), m_step);
        if (e > m_tolerance) {
          m_spline.Jiggle(n - 3, samples.data(), m_tolerance, m_step);
          e = m_spline.GetMaxDiff2(t0, at, samples.data(), m_step);
          if (e < m_tolerance) {
            good[0] = keys[n - 2];
            good[1] = keys[n - 1];
          }
        }
        // std::min returns length itself once it is reached, so the exact float comparison holds.
        if (at == length) {
          stop = true;
          break;
        }
        if (e > m_tolerance) break;
      }
      if (stop) break;
      keys[n - 2] = good[0];
      keys[n - 1] = good[1];
      m_spline.keyFrameCount = n + 1;
      previous = keys[n - 1].time;
    }
    // With all keys placed, -1 widens the window to the whole spline and lets every key move once
    // more.
    m_spline.Jiggle(-1, samples.data(), m_tolerance, m_step);
  }

 private:
  static constexpr bool kIsLinear = std::is_same_v<Spline, anAnimationSplineLinear<T>>;
  static constexpr bool kIsCubic = std::is_same_v<Spline, anAnimationSplineCubic<T>>;
  static constexpr bool kIsCubicC2 = std::is_same_v<Spline, anAnimationSplineCubicC2<T>>;

  // Key `index` at `time` with the source's value there.
  void Place(int index, float time, float length) {
    Key& key = m_spline.keys[index];
    key.time = time;
    key.data = m_source->GetDataSlow(time);
    if constexpr (kIsCubicC2) {
      key.velocity = m_source->GetVelocitySlow(time == length ? length - kEndVelocityOffset : time);
    }
    if constexpr (kIsCubic) key.thirdPoint = key.twoThirdsPoint = key.data;
  }

  // The last of `n` keys at `time`; a Cubic's previous key takes the source's values at one and two thirds.
  void PlaceWithPrevious(int n, float time, float length) {
    // Needs n of at least 2. A previous key at 1 and a new one at 4 put the control samples at
    // times 2 and 3; they have to be taken again whenever the last key moves.
    Place(n - 1, time, length);
    if constexpr (kIsCubic) {
      Key& previous = m_spline.keys[n - 2];
      previous.thirdPoint = m_source->GetDataSlow((2.0f * previous.time + time) / 3.0f);
      previous.twoThirdsPoint = m_source->GetDataSlow((previous.time + 2.0f * time) / 3.0f);
    }
  }

  Spline& m_spline;
  const anAnimationSpline<T>* m_source;
  float m_tolerance;
  float m_step;
};

namespace {

// Largest distance between the spline and the samples at t0, t0 + h, ... (to t1, which `inclusive` says
// whether to reach), then at t1 itself.
template <class T>
float MaxDiffAgainstSamples(const anAnimationSpline<T>& spline, float t0, float t1, const T* samples, float step,
                            bool inclusive) {
  float largest = 0.0f;
  // The index nearest t0, advanced together with t. Sample and time match only if t0 lies on the
  // grid: t0 = 0.3 with step 0.1 starts at sample 3.
  int j = static_cast<int>(t0 / step + 0.5f);
  spline.SetKeyIndexCache(0);
  for (float t = t0; inclusive ? t <= t1 : t < t1; t += step, ++j) {
    largest = std::max(largest, anSplineValue::Distance2(samples[j], spline.GetDataSlow(t)));
  }
  // An end off the grid is compared with the nearest sample: t1 = 1.04 with step 0.1 uses sample
  // 10.
  const int last = static_cast<int>(t1 / step + 0.5f);
  largest = std::max(largest, anSplineValue::Distance2(samples[last], spline.GetDataSlow(t1)));
  // The root is taken once at the end, so GetMaxDiff2 returns a plain distance despite its name
  // and is compared with the unsquared tolerance.
  return std::sqrt(largest);
}

// One value's components each tried a step δ either way (from where the component stood); a trial is kept
// only when it lowers `best`.
template <class T, class Error>
void JiggleValue(T& value, float delta, float& best, Error error) {
  // Each trial is written into the live key, because error() evaluates the spline that holds it.
  // With tolerance 0.01 and resolution 0.1, a component at 1.0 is tried at 0.999 and 1.001; if
  // both improve, the second must also beat the first.
  for (int c = 0; c < anSplineValue::Components(value); ++c) {
    float& component = anSplineValue::Component(value, c);
    const float start = component;
    float choice = start;
    for (float trial : {start - delta, start + delta}) {
      component = trial;
      const float e = error();
      if (e < best) {
        best = e;
        choice = trial;
      }
    }
    // The component still holds the last trial here, so the choice is written back even when it is
    // the starting value.
    component = choice;
  }
}

}  // namespace

template <class T>
anAnimationSplineLinear<T>::anAnimationSplineLinear(const anAnimationSpline<T>* source, float tolerance, float step) {
  anSplineFitter<anAnimationSplineLinear<T>>(*this, source, tolerance, step).Fit();
}

template <class T>
anAnimationSplineCubic<T>::anAnimationSplineCubic(const anAnimationSpline<T>* source, float tolerance, float step) {
  anSplineFitter<anAnimationSplineCubic<T>>(*this, source, tolerance, step).Fit();
}

template <class T>
anAnimationSplineCubicC2<T>::anAnimationSplineCubicC2(const anAnimationSpline<T>* source, float tolerance, float step) {
  anSplineFitter<anAnimationSplineCubicC2<T>>(*this, source, tolerance, step).Fit();
}

template <class T>
float anAnimationSplineLinear<T>::GetMaxDiff2(float t0, float t1, const T* samples, float step) const {
  // The end is measured after the loop in either case; the flag only decides whether a step that
  // lands exactly on t1 is compared inside the loop as well.
  return MaxDiffAgainstSamples<T>(*this, t0, t1, samples, step, false);
}

template <class T>
float anAnimationSplineCubic<T>::GetMaxDiff2(float t0, float t1, const T* samples, float step) const {
  return MaxDiffAgainstSamples<T>(*this, t0, t1, samples, step, true);
}

template <class T>
float anAnimationSplineCubicC2<T>::GetMaxDiff2(float t0, float t1, const T* samples, float step) const {
  return MaxDiffAgainstSamples<T>(*this, t0, t1, samples, step, true);
}

// Adjusts the keys after `first` one component at a time, measuring from that key to the spline's
// end. Passes repeat because moving one key can open an improvement for another. A pass that keeps
// no trial leaves `best` exactly unchanged, and the next would only repeat the same trials, so the
// loop ends.
template <class T>
void anAnimationSplineLinear<T>::Jiggle(int first, const T* samples, float tolerance, float step) {
  if (g_disableJiggle) return;
  const float t0 = first >= 0 ? this->keys[first].time : 0.0f;
  const float t1 = this->GetLength();
  auto error = [&] { return GetMaxDiff2(t0, t1, samples, step); };
  for (int pass = 0; pass < kMaximumJigglePasses; ++pass) {
    float best = error();
    const float previous = best;
    for (int k = first + 1; k < this->keyFrameCount; ++k) {
      JiggleValue(this->keys[k].data, tolerance * g_jiggleResolution, best, error);
    }
    if (best == previous) break;
  }
}

// Adjusts one of a key's three values. `best` is carried from call to call, so a later control
// point must improve on what the earlier ones reached.
template <class T>
bool anAnimationSplineCubic<T>::JiggleControl(T& control, const T* samples, float t0, float t1, float tolerance,
                                              float step, float& best) {
  JiggleValue(control, tolerance * g_jiggleResolution, best, [&] { return GetMaxDiff2(t0, t1, samples, step); });
  return true;
}

// As for Linear, but each key offers its value and both control points, and a pass that gains too
// little ends the loop even if it kept some trials.
template <class T>
void anAnimationSplineCubic<T>::Jiggle(int first, const T* samples, float tolerance, float step) {
  if (g_disableJiggle) return;
  const float t0 = first >= 0 ? this->keys[first].time : 0.0f;
  const float t1 = this->GetLength();
  for (int pass = 0; pass < kMaximumJigglePasses; ++pass) {
    float best = GetMaxDiff2(t0, t1, samples, step);
    const float previous = best;
    for (int k = first + 1; k < this->keyFrameCount; ++k) {
      auto& key = this->keys[k];
      JiggleControl(key.data, samples, t0, t1, tolerance, step, best);
      JiggleControl(key.thirdPoint, samples, t0, t1, tolerance, step, best);
      JiggleControl(key.twoThirdsPoint, samples, t0, t1, tolerance, step, best);
    }
    if (previous - best < kJiggleGain) break;
  }
}

// Adjusts value and velocity component by component, the value first, so the velocity is tried
// against the value just chosen.
template <class T>
void anAnimationSplineCubicC2<T>::Jiggle(int first, const T* samples, float tolerance, float step) {
  if (g_disableJiggle) return;
  const float t0 = first >= 0 ? this->keys[first].time : 0.0f;
  const float t1 = this->GetLength();
  auto error = [&] { return GetMaxDiff2(t0, t1, samples, step); };
  const float delta = tolerance * g_jiggleResolution;
  for (int pass = 0; pass < kMaximumJigglePasses; ++pass) {
    float best = error();
    const float previous = best;
    for (int k = first + 1; k < this->keyFrameCount; ++k) {
      auto& key = this->keys[k];
      for (int c = 0; c < anSplineValue::Components(key.data); ++c) {
        float& data = anSplineValue::Component(key.data, c);
        float& velocity = anSplineValue::Component(key.velocity, c);
        // The value moves by an absolute step, the velocity by a fraction of itself: with
        // resolution 0.1 a velocity of 2 is tried at 2.2 and 1.8. A velocity component of zero
        // therefore stays zero.
        for (auto [value, low, high] :
             {std::tuple<float*, float, float>{&data, data - delta, data + delta},
              {&velocity, velocity * (1.0f + g_jiggleResolution), velocity * (1.0f - g_jiggleResolution)}}) {
          float choice = *value;
          for (float trial : {low, high}) {
            *value = trial;
            const float e = error();
            if (e < best) {
              best = e;
              choice = trial;
            }
          }
          *value = choice;
        }
      }
    }
    if (previous - best < kJiggleGain) break;
  }
}

// Represents the source as one fixed direction times a float curve. Whatever part of the source
// lies across that direction is lost here; ReduceSpline's distance check turns such a fit down
// when the loss is too large.
template <class T>
anAnimationSplineScalar<T>::anAnimationSplineScalar(const anAnimationSpline<T>* source, float tolerance, float step) {
  const int n = source->GetKeyFrameCount();
  T sum{};
  for (int i = 0; i < n; ++i) sum = anSplineValue::Mix(sum, 1.0f, source->GetDataSlow(source->GetKeyTime(i)), 1.0f);
  const float length2 = anSplineValue::Dot(sum, sum);
  // A zero sum cannot be normalised and stays zero, which makes every projection zero. A sum of
  // (3, 4, 0) gives direction (0.6, 0.8, 0), on which the value (3, 4, 0) projects to 5.
  direction = length2 == 0.0f ? sum : anSplineValue::Scale(sum, 1.0f / std::sqrt(length2));

  std::vector<float> times(static_cast<std::size_t>(n));
  std::vector<float> points(static_cast<std::size_t>(3 * n));
  for (int i = 0; i < n; ++i) {
    const float t = source->GetKeyTime(i);
    // The last key has no segment after it, so d is 0 and its three points coincide.
    const float d = i + 1 < n ? source->GetKeyTime(i + 1) - t : 0.0f;
    times[i] = t;
    points[3 * i] = anSplineValue::Dot(direction, source->GetDataSlow(t));
    points[3 * i + 1] = anSplineValue::Dot(direction, source->GetDataSlow(t + d / 3.0f));
    points[3 * i + 2] = anSplineValue::Dot(direction, source->GetDataSlow(t + 2.0f * d / 3.0f));
  }
  scalarSpline = new anAnimationSplineCubic<float>(n, times.data(), points.data());

  // All three are fitted to the full projected curve before the loop can delete it; the fitter
  // keeps no hold on its source once the constructor returns.
  anAnimationSpline<float>* candidates[] = {new anAnimationSplineCubic<float>(scalarSpline, tolerance, step),
                                            new anAnimationSplineCubicC2<float>(scalarSpline, tolerance, step),
                                            new anAnimationSplineLinear<float>(scalarSpline, tolerance, step)};
  for (anAnimationSpline<float>* candidate : candidates) {
    // Cost and distance are taken against the curve kept so far, so after a replacement the next
    // candidate has to be cheaper than that replacement.
    if (candidate->GetMemorySize().GetTotalCost() < scalarSpline->GetMemorySize().GetTotalCost() &&
        GetMaximumDifference<float>(scalarSpline, candidate, step) < tolerance) {
      delete scalarSpline;
      scalarSpline = candidate;
    } else {
      delete candidate;
    }
  }
  // The kept curve may have a different number of keys from the source, so the count comes from
  // the curve.
  this->keyFrameCount = scalarSpline->GetKeyFrameCount();
}

template <class T>
float GetMaximumDifference(const anAnimationSpline<T>* a, const anAnimationSpline<T>* b, float step) {
  const float end = std::max(a->GetLength(), b->GetLength());
  float largest = 0.0f;
  // The end itself is not sampled, and a step of zero would never finish once either spline has
  // length.
  for (float t = 0.0f; t < end; t += step) {
    largest = std::max(largest, anSplineValue::Distance2(a->GetDataSlow(t), b->GetDataSlow(t)));
  }
  return std::sqrt(largest);
}

// Deletes the old spline when it is replaced, so other pointers to it must not be used afterwards.
template <class T>
void ReduceSpline(anAnimationSpline<T>** spline, float tolerance, float step) {
  anAnimationSpline<T>* source = *spline;
  anAnimationSpline<T>* candidates[] = {
      new anAnimationSplineLinear<T>(source, tolerance, step), new anAnimationSplineCubicC2<T>(source, tolerance, step),
      new anAnimationSplineCubic<T>(source, tolerance, step), new anAnimationSplineScalar<T>(source, tolerance, step)};
  const float cost0 = static_cast<float>(source->GetMemorySize().GetTotalCost());
  float bestSaving = 0.0f;
  anAnimationSpline<T>* best = nullptr;
  for (anAnimationSpline<T>* candidate : candidates) {
    const float d = GetMaximumDifference<T>(candidate, source, step);
    // The saved fraction of the source's cost: 100 against 400 gives 0.75. As bestSaving starts at
    // 0, a fit that costs as much as the source is not taken.
    const float saving = 1.0f - static_cast<float>(candidate->GetMemorySize().GetTotalCost()) / cost0;
    if (d < tolerance && saving > bestSaving) {
      bestSaving = saving;
      delete best;
      best = candidate;
    } else {
      delete candidate;
    }
  }
  if (best != nullptr) {
    delete source;
    *spline = best;
  }
}

template <class T>
void ReduceToLinear(anAnimationSpline<T>** spline, float tolerance, float step) {
  // The fit reads the old spline, so it must be complete before that one is deleted.
  anAnimationSpline<T>* linear = new anAnimationSplineLinear<T>(*spline, tolerance, step);
  delete *spline;
  *spline = linear;
}

// True when every sample lies within the tolerance of the value the caller passes, a distance
// equal to the tolerance included. A spline of zero length is never sampled and gives true.
template <class T>
bool anAnimationSpline<T>::IsIdentity(const T& value, float tolerance) const {
  const float length = GetLength();
  const float eps2 = tolerance * tolerance;
  for (float t = 0.0f; t < length; t += kIdentityStep) {
    if (anSplineValue::Distance2(GetDataSlow(t), value) > eps2) return false;
  }
  return true;
}

#define AN_FITTING_INSTANCES(T)                                                                              \
  template anAnimationSplineLinear<T>::anAnimationSplineLinear(const anAnimationSpline<T>*, float, float);   \
  template anAnimationSplineCubic<T>::anAnimationSplineCubic(const anAnimationSpline<T>*, float, float);     \
  template anAnimationSplineCubicC2<T>::anAnimationSplineCubicC2(const anAnimationSpline<T>*, float, float); \
  template anAnimationSplineScalar<T>::anAnimationSplineScalar(const anAnimationSpline<T>*, float, float);   \
  template bool anAnimationSpline<T>::IsIdentity(const T&, float) const;                                     \
  template float GetMaximumDifference<T>(const anAnimationSpline<T>*, const anAnimationSpline<T>*, float);   \
  template void ReduceSpline<T>(anAnimationSpline<T>**, float, float);                                       \
  template void ReduceToLinear<T>(anAnimationSpline<T>**, float, float);

// The template bodies live in this source file, so other files can link only against the value
// types instantiated here; a new type needs its own line.
AN_FITTING_INSTANCES(float)
AN_FITTING_INSTANCES(mlVector3D)
AN_FITTING_INSTANCES(mlVector4D)
