/*
 * Wraps an owned float spline and turns its result into a T by scaling a fixed direction. Key
 * lookup, lengths and key times are all passed on to the float spline, and keyFrameCount mirrors
 * its count, so it is set again wherever the float spline changes. Ownership is exclusive: copies
 * clone the float spline, while a move into a block hands the pointer over.
 */
#include "animation/AN_AnimationSplineScalar.h"

#include "animation/AN_PackedSplines.h"
#include "animation/AN_SplineValue.h"
#include "files/PK_Serialiser.h"

#include <new>

// The base is default-constructed rather than copied, so the lookup cache does not come along from
// `other`. The float spline is cloned because each destructor deletes its own.
template <class T>
anAnimationSplineScalar<T>::anAnimationSplineScalar(const anAnimationSplineScalar& other)
    : anAnimationSpline<T>(), direction(other.direction) {
  scalarSpline = other.scalarSpline != nullptr ? other.scalarSpline->Clone() : nullptr;
  this->keyFrameCount = scalarSpline != nullptr ? scalarSpline->GetKeyFrameCount() : 0;
}

template <class T>
anAnimationSplineScalar<T>::anAnimationSplineScalar(anAnimationSpline<float>* scalar, const T& dir)
    : scalarSpline(scalar), direction(dir) {
  this->keyFrameCount = scalarSpline != nullptr ? scalarSpline->GetKeyFrameCount() : 0;
}

template <class T>
anAnimationSplineScalar<T>::~anAnimationSplineScalar() {
  delete scalarSpline;
  scalarSpline = nullptr;
}

template <class T>
anAnimationSpline<T>* anAnimationSplineScalar<T>::Clone() const {
  return new anAnimationSplineScalar(*this);
}

template <class T>
void anAnimationSplineScalar<T>::GetData(T& out, float time) const {
  // Without its float spline (never read, or its block skipped) the spline stands still at zero.
  if (scalarSpline == nullptr) {
    out = T{};
    return;
  }
  // The lookup runs in the float spline, so this spline's cached key is lent to it and the new one
  // taken back afterwards. A cache set through this object thus steers the search.
  scalarSpline->SetKeyIndexCache(this->keyIndexCache);
  float s = 0.0f;
  scalarSpline->GetData(s, time);
  this->keyIndexCache = scalarSpline->GetKeyIndexCache();
  out = anSplineValue::Scale(direction, s);
}

template <class T>
void anAnimationSplineScalar<T>::GetData(T& out, float time, float weight) const {
  GetData(out, time);
  out = anSplineValue::Scale(out, weight);
}

// The direction does not change over time, so the derivative is the direction scaled by the float
// spline's velocity. This lookup uses the float spline's own cache and leaves the one here
// untouched.
template <class T>
void anAnimationSplineScalar<T>::GetVelocity(T& out, float time) const {
  if (scalarSpline == nullptr) {
    out = T{};
    return;
  }
  float v = 0.0f;
  scalarSpline->GetVelocity(v, time);
  out = anSplineValue::Scale(direction, v);
}

template <class T>
float anAnimationSplineScalar<T>::GetLength() const {
  return scalarSpline != nullptr ? scalarSpline->GetLength() : 0.0f;
}

template <class T>
float anAnimationSplineScalar<T>::GetKeyTime(int index) const {
  return scalarSpline != nullptr ? scalarSpline->GetKeyTime(index) : 0.0f;
}

template <class T>
anMemoryCost anAnimationSplineScalar<T>::GetMemorySize() const {
  anMemoryCost cost = anAnimationSpline<T>::GetMemorySize();
  cost.AddCost(4, static_cast<int>(sizeof scalarSpline + sizeof direction));
  if (scalarSpline != nullptr) cost += scalarSpline->GetMemorySize();
  return cost;
}

// Counts the object alone: the float spline stays in its own storage when this one moves into a
// block, so CopyIntoBlock needs no more room than this.
template <class T>
int anAnimationSplineScalar<T>::GetClassSize() const {
  return static_cast<int>(sizeof(anAnimationSplineScalar));
}

template <class T>
anAnimationSpline<T>* anAnimationSplineScalar<T>::CopyIntoBlock(char* block) {
  auto* copy = new (block) anAnimationSplineScalar(scalarSpline, direction);
  // The copy now owns the float spline. Without this reset, destroying the original would delete
  // it under the copy; the key count goes to 0 to match.
  scalarSpline = nullptr;
  this->keyFrameCount = 0;
  return copy;
}

template <class T>
anAnimationSpline<T>* anAnimationSplineScalar<T>::CopyFromBlock() const {
  return Clone();
}

template <class T>
const qorString& anAnimationSplineScalar<T>::GetSplineType() const {
  return anAnimationSplineScalar_TypeName;
}

template <class T>
void anAnimationSplineScalar<T>::SerialiseData(pkSerialiser& s) {
  anSplineValue::Serialise(s, direction);
  if (s.Input()) {
    delete scalarSpline;
    // Cleared before loading, so that the destructor does not delete the old spline a second time
    // if the load ends in an exception.
    scalarSpline = nullptr;
    scalarSpline = anAnimationSpline<float>::LoadSpline(s);
  } else if (scalarSpline != nullptr) {
    scalarSpline->Serialise(s);
  }
  this->keyFrameCount = scalarSpline != nullptr ? scalarSpline->GetKeyFrameCount() : 0;
}

// The same data as SerialiseData, preceded by a sub-version line. The number read is not used to
// choose a layout.
template <class T>
void anAnimationSplineScalar<T>::SerialiseData2(pkSerialiser& s) {
  int subVersion = 1;
  s.TextFormatting("SubVersion\t");
  s.Serialise(subVersion);
  s.TextNewLine();
  SerialiseData(s);
}

template class anAnimationSplineScalar<float>;
template class anAnimationSplineScalar<mlVector3D>;
template class anAnimationSplineScalar<mlVector4D>;
template class anAnimationSplineScalar<anPackedQuaternion>;
