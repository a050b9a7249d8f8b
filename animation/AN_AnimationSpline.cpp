/*
 * Implements what the key types have in common: the versioned block, creation by type name and the
 * fallbacks for splines without keys or velocity. LoadSpline peeks at the block's type, makes an
 * empty spline through GetNewSpline and has it read itself with Serialise, which passes the
 * payload to SerialiseData or SerialiseData2 by version. Evaluation is left to the derived
 * classes.
 */
#include "animation/AN_AnimationSpline.h"

#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationSplineConstant.h"
#include "animation/AN_AnimationSplineCubic.h"
#include "animation/AN_AnimationSplineCubicC2.h"
#include "animation/AN_AnimationSplineLinear.h"
#include "animation/AN_AnimationSplineScalar.h"
#include "animation/AN_PackedQuaternion.h"
#include "animation/AN_SplineReading.h"
#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_StringFunctions.h"

#include <memory>

const qorString anAnimationSpline_TypeName = "Keyframe";
const qorString anAnimationSplineLinear_TypeName = "Linear";
const qorString anAnimationSplineCubic_TypeName = "Cubic";
// GetNewSpline has no case for this name, so LoadSpline treats such a block as an unknown type.
const qorString anAnimationSplineCubicB_TypeName = "CubicB";
const qorString anAnimationSplineCubicC2_TypeName = "CubicC2";
const qorString anAnimationSplineConstant_TypeName = "Constant";
const qorString anAnimationSplineScalar_TypeName = "Scalar";

namespace {
// The block version written; 1 and 2 are read.
constexpr int kSplineVersion = 2;
}  // namespace

template <class T>
void anAnimationSpline<T>::GetVelocity(T& out, float) const {
  out = T{};
}

template <class T>
float anAnimationSpline<T>::GetLength() const {
  // Relies on the keys being in increasing time order; the test keeps an empty spline from asking
  // for key -1.
  return keyFrameCount == 0 ? 0.0f : GetKeyTime(keyFrameCount - 1);
}

template <class T>
anMemoryCost anAnimationSpline<T>::GetMemorySize() const {
  anMemoryCost cost;
  // Counts the virtual table pointer and the two integers of this base, not the keys.
  cost.AddCost(4, static_cast<int>(sizeof(void*) + sizeof keyFrameCount + sizeof keyIndexCache));
  return cost;
}

template <class T>
const qorString& anAnimationSpline<T>::GetSplineType() const {
  return anAnimationSpline_TypeName;
}

template <class T>
T anAnimationSpline<T>::GetDataSlow(float time) const {
  T out{};
  GetData(out, time);
  return out;
}

template <class T>
T anAnimationSpline<T>::GetVelocitySlow(float time) const {
  T out{};
  GetVelocity(out, time);
  return out;
}

template <class T>
void anAnimationSpline<T>::Serialise(pkSerialiser& s) {
  const qorString name = GetSplineType();
  s.BeginBlock(name, nullptr);
  // Writing leaves this at 2, so the version 1 and mismatch branches are reached only when
  // reading.
  int version = kSplineVersion;
  s.TextFormatting("Version\t");
  s.Serialise(version);
  s.TextNewLine();
  if (version == 2) {
    s.TextFormatting("keyFrameCount:\t");
    s.Serialise(keyFrameCount);
    s.TextNewLine();
    // Checked before SerialiseData2 gets to work with a count that came from the file.
    if (s.Input()) anSplineCheckKeyCount(s, keyFrameCount);
    SerialiseData2(s);
  } else if (version == 1) {
    SerialiseData(s);
  } else {
    anAnimationManager::FileLoadError(
        qorFormatString("Version mismatch in anAnimationSpline (data == %i, code == %i)", version, kSplineVersion)
            .c_str());
    s.SeekBlockEnd();
  }
  s.EndBlock(name);
}

template <class T>
anAnimationSpline<T>* anAnimationSpline<T>::GetNewSpline(const qorString& name) {
  if (name == anAnimationSplineLinear_TypeName) return new anAnimationSplineLinear<T>();
  if (name == anAnimationSplineCubic_TypeName) return new anAnimationSplineCubic<T>();
  if (name == anAnimationSplineCubicC2_TypeName) return new anAnimationSplineCubicC2<T>();
  if (name == anAnimationSplineConstant_TypeName) return new anAnimationSplineConstant<T>();
  if (name == anAnimationSplineScalar_TypeName) return new anAnimationSplineScalar<T>();
  return nullptr;
}

template <class T>
anAnimationSpline<T>* anAnimationSpline<T>::LoadSpline(pkSerialiser& s) {
  anSplineNesting nesting(s);
  // Peeking leaves the block unopened, so that Serialise can begin it or SkipBlock can pass over
  // it whole.
  const qorString name = s.PeekBlockType();
  // Held until read, so that a read that stops on bad data does not leave it behind.
  std::unique_ptr<anAnimationSpline<T>> spline(GetNewSpline(name));
  if (spline != nullptr) {
    spline->Serialise(s);
    return spline.release();
  }
  anAnimationManager::FileLoadError(qorFormatString("Unrecognised splineType: %s", name.c_str()).c_str());
  s.SkipBlock();
  // Callers get a usable object even for an unknown type: with no keys its length is 0.
  return new anAnimationSplineCubicC2<T>();
}

// The member templates are defined in this source file, so a value type not instantiated here
// would fail to link.
template class anAnimationSpline<float>;
template class anAnimationSpline<mlVector3D>;
template class anAnimationSpline<mlVector4D>;
template class anAnimationSpline<anPackedQuaternion>;
