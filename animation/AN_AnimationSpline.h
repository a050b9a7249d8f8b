// A keyframe spline: a function from time to a value of type T (float, mlVector3D, mlVector4D or
// anPackedQuaternion), given by keys in increasing time order. The base of the five key types, with the key
// lookup cache, the spline block of the data files and creation of a spline by its type name.
#pragma once
#include "animation/AN_MemoryCost.h"
#include "foundation/support/QOR_String.h"

class pkSerialiser;

// Type names of the spline blocks.
extern const qorString anAnimationSpline_TypeName;          // "Keyframe"
extern const qorString anAnimationSplineLinear_TypeName;    // "Linear"
extern const qorString anAnimationSplineCubic_TypeName;     // "Cubic"
extern const qorString anAnimationSplineCubicB_TypeName;    // "CubicB": no spline type
extern const qorString anAnimationSplineCubicC2_TypeName;   // "CubicC2"
extern const qorString anAnimationSplineConstant_TypeName;  // "Constant"
extern const qorString anAnimationSplineScalar_TypeName;    // "Scalar"

template <class T>
class anAnimationSpline {
 public:
  anAnimationSpline() = default;
  explicit anAnimationSpline(int count) : keyFrameCount(count) {}
  anAnimationSpline(const anAnimationSpline& other) : keyFrameCount(other.keyFrameCount) {}
  anAnimationSpline& operator=(const anAnimationSpline&) = delete;
  virtual ~anAnimationSpline() = default;

  virtual anAnimationSpline* Clone() const = 0;
  virtual void GetData(T& out, float time) const = 0;
  // weight × the value.
  virtual void GetData(T& out, float time, float weight) const = 0;
  // The time derivative; zero unless the key type has one.
  virtual void GetVelocity(T& out, float time) const;
  // The last key's time; 0 without keys.
  virtual float GetLength() const;
  virtual float GetKeyTime(int index) const = 0;
  virtual anMemoryCost GetMemorySize() const;
  // Bytes CopyIntoBlock needs: the object and what it packs behind it.
  virtual int GetClassSize() const = 0;
  // Builds a complete spline in `block` (GetClassSize() bytes, 16-byte aligned) and returns it. This spline
  // stays whole and is deleted as usual; the block copy is destroyed by calling its destructor, never deleted.
  virtual anAnimationSpline* CopyIntoBlock(char* block) = 0;
  // A separate heap copy of a block copy.
  virtual anAnimationSpline* CopyFromBlock() const = 0;
  virtual const qorString& GetSplineType() const;
  // Version-1 payload (read only) and version-2 payload.
  virtual void SerialiseData(pkSerialiser& s) = 0;
  virtual void SerialiseData2(pkSerialiser& s) = 0;

  T GetDataSlow(float time) const;
  T GetVelocitySlow(float time) const;

  int GetKeyFrameCount() const { return keyFrameCount; }
  // A channel keeps one lookup position per animated object: it hands it in before evaluating and takes it
  // back after, so one spline serves many objects.
  int GetKeyIndexCache() const { return keyIndexCache; }
  void SetKeyIndexCache(int index) const { keyIndexCache = index; }

  // Reads or writes the spline block on this spline.
  void Serialise(pkSerialiser& s);
  // Reads one spline block of any key type; an unknown type gives an empty CubicC2 spline.
  static anAnimationSpline* LoadSpline(pkSerialiser& s);
  // A new empty spline of the named key type, or null.
  static anAnimationSpline* GetNewSpline(const qorString& name);

  // Whether the spline stays within `tolerance` of `value`, sampled every 1/300.
  bool IsIdentity(const T& value, float tolerance) const;

 protected:
  int keyFrameCount = 0;
  mutable int keyIndexCache = 0;
};
