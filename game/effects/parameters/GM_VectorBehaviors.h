// The behaviours that drive 2-D and 3-D vector parameters: positions that move along a direction or orbit a
// centre, offsets turned by an orientation or pushed toward the camera, rotated vectors, and scales that
// grow, ease out, cross-fade or vary at random.
#pragma once
#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "game/effects/parameters/GM_ParameterBehaviorKinds.h"

// What the randomised multiform scales of one class share: a seed drawn once per simulation frame, and a
// generator that starts again from it at every display refresh, so every scale of the class evaluated within
// one refresh draws from the same sequence in evaluation order.
struct gmMultiformScaleShared {
  int frame = 0;
  unsigned seed = 0;
  unsigned refresh = 0;
  mlRandomGeneratorRange random;

  // Frame, refresh count and seed back to 0 (every new scale does it); the generator keeps its state.
  void Reset();
  // A new seed on a new simulation frame, the generator back to the seed on a new display refresh.
  void Step();
};

class gmVector2DBehavior_Constant : public gmVector2DBehavior {
 public:
  explicit gmVector2DBehavior_Constant(gmParameterBehaviorType* type);
  void GetCurrentValue(float localTime, mlVector2D& value) override;

 private:
  gmParameterSlot m_values[1];
};

// Randomised 0: from Min to Max over the length; otherwise each component Min + (Max - Min) × its own draw.
class gmVector2DBehavior_MultiformScale : public gmVector2DBehavior {
 public:
  explicit gmVector2DBehavior_MultiformScale(gmParameterBehaviorType* type);
  void GetCurrentValue(float localTime, mlVector2D& value) override;

  static gmMultiformScaleShared s_shared;

 private:
  gmParameterSlot m_values[3];
};

class gmVector3DBehavior_Constant : public gmVector3DBehavior {
 public:
  explicit gmVector3DBehavior_Constant(gmParameterBehaviorType* type);
  void GetCurrentValue(float localTime, mlVector3D& value) override;

 private:
  gmParameterSlot m_values[1];
};

// Position + Direction × the offset, which changes by End - Start per second whatever the length.
class gmVector3DBehavior_Offset : public gmVector3DBehavior {
 public:
  explicit gmVector3DBehavior_Offset(gmParameterBehaviorType* type);
  void GetCurrentValue(float localTime, mlVector3D& value) override;

 private:
  gmParameterSlot m_values[4];
};

// As the offset, along the orientation's X axis.
class gmVector3DBehavior_OffsetOrientation : public gmVector3DBehavior {
 public:
  explicit gmVector3DBehavior_OffsetOrientation(gmParameterBehaviorType* type);
  void GetCurrentValue(float localTime, mlVector3D& value) override;

 private:
  gmParameterSlot m_values[4];
};

// Position + the orientation applied to the offset between Start and End: by "Interpolation", or over the
// length while it is -1.
class gmVector3DBehavior_OffsetRotated : public gmVector3DBehavior {
 public:
  explicit gmVector3DBehavior_OffsetRotated(gmParameterBehaviorType* type);
  void GetCurrentValue(float localTime, mlVector3D& value) override;

 private:
  gmParameterSlot m_values[5];
};

// An offset along Direction plus one toward view 0's camera.
class gmVector3DBehavior_OffsetCamera : public gmVector3DBehavior {
 public:
  explicit gmVector3DBehavior_OffsetCamera(gmParameterBehaviorType* type);
  void GetCurrentValue(float localTime, mlVector3D& value) override;

 private:
  gmParameterSlot m_values[6];
};

// The vector turned by the quaternion, or by its inverse when "Inverted" is non-zero.
class gmVector3DBehavior_Rotate : public gmVector3DBehavior {
 public:
  explicit gmVector3DBehavior_Rotate(gmParameterBehaviorType* type);
  void GetCurrentValue(float localTime, mlVector3D& value) override;

 private:
  gmParameterSlot m_values[3];
};

class gmVector3DBehavior_MultiformScale : public gmVector3DBehavior {
 public:
  explicit gmVector3DBehavior_MultiformScale(gmParameterBehaviorType* type);
  void GetCurrentValue(float localTime, mlVector3D& value) override;

  static gmMultiformScaleShared s_shared;

 private:
  gmParameterSlot m_values[3];
};

// A point at "Radius" from Centre + Offset, spinning about the turned Z axis and pitching over time.
class gmVector3DBehavior_CircularOrbit : public gmVector3DBehavior {
 public:
  explicit gmVector3DBehavior_CircularOrbit(gmParameterBehaviorType* type);
  void GetCurrentValue(float localTime, mlVector3D& value) override;

 private:
  gmParameterSlot m_values[8];
};

class gmVector3DBehavior_NonUniformScale : public gmVector3DBehavior {
 public:
  explicit gmVector3DBehavior_NonUniformScale(gmParameterBehaviorType* type);
  void GetCurrentValue(float localTime, mlVector3D& value) override;

 private:
  gmParameterSlot m_values[6];
};

class gmVector3DBehavior_LinearInterpolate : public gmVector3DBehavior {
 public:
  explicit gmVector3DBehavior_LinearInterpolate(gmParameterBehaviorType* type);
  void GetCurrentValue(float localTime, mlVector3D& value) override;

 private:
  gmParameterSlot m_values[3];
};

class gmVector3DBehavior_EasedInterpolate : public gmVector3DBehavior {
 public:
  explicit gmVector3DBehavior_EasedInterpolate(gmParameterBehaviorType* type);
  void GetCurrentValue(float localTime, mlVector3D& value) override;

 private:
  gmParameterSlot m_values[3];
};

class gmVector3DBehavior_MultiformScaleEaseOut : public gmVector3DBehavior {
 public:
  explicit gmVector3DBehavior_MultiformScaleEaseOut(gmParameterBehaviorType* type);
  void GetCurrentValue(float localTime, mlVector3D& value) override;

 private:
  gmParameterSlot m_values[2];
};

class gmVector3DBehavior_MultiformScaleCrossFade : public gmVector3DBehavior {
 public:
  explicit gmVector3DBehavior_MultiformScaleCrossFade(gmParameterBehaviorType* type);
  void GetCurrentValue(float localTime, mlVector3D& value) override;

 private:
  gmParameterSlot m_values[5];
};
