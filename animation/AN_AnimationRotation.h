// The channel that turns a node: its rotation spline, 4-D (w, x, y, z) or packed on the stretched time
// axis, normalised and blended from the identity by the weight, is composed on the left of the node's
// rotation; the reset puts the neutral rotation back. Reading takes every stored layout; writing the last.
#pragma once
#include "animation/AN_AnimationChannel.h"

class anPackedQuaternion;
class mlQuaternion;
class mlVector4D;

class anAnimationRotation : public anAnimationChannel {
 public:
  // The layout written; older ones are read.
  static constexpr int kLayoutVersion = 4;

  static const qorString& TypeName();

  anAnimationRotation() = default;
  ~anAnimationRotation() override;

  // The 4-D spline's length, else the packed spline's on the channel's time axis.
  float GetLength() const override;
  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  void ResetNode(anStreamChannelInstance* instance) override;
  void TransformCoordinates(const mlTransform& transform) override;
  anMemoryCost GetMemorySize() const override;
  const qorString& GetChannelType() const override { return TypeName(); }
  void CloneData(anAnimationChannel* target) const override;
  // Keeps whichever of the cheaper 4-D fits and their packed forms saves the most within the rotation
  // tolerance (degrees); true when the channel is an identity rotation throughout.
  bool Reduce(const anAnimationStream_ReductionParameters& parameters) override;
  AN_CHANNEL_BLOCK_OPERATIONS(anAnimationRotation)
  // Also marks the node's rotation as animated (0x80).
  bool TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                            anAnimationActor* actor) override;
  void SerialiseData(pkSerialiser& s, int version) override;

  template <class F>
  void VisitSplines(F&& f) {
    f(spline4D);
    f(packedSpline);
  }
  const anAnimationSpline<mlVector4D>* Get4DSpline() const { return spline4D; }
  const anAnimationSpline<anPackedQuaternion>* GetPackedSpline() const { return packedSpline; }
  // Take ownership.
  void Set4DSpline(anAnimationSpline<mlVector4D>* spline);
  void SetPackedSpline(anAnimationSpline<anPackedQuaternion>* spline);

  // The distance in quaternion space between the identity and a turn by `degrees`.
  static float ToleranceFromDegrees(float degrees);

 protected:
  // The spline's rotation at `time`, through the instance's key cache; false without a spline.
  bool EvaluateRotation(anStreamChannelInstance* instance, float time, mlQuaternion& q) const;

 private:
  anAnimationSpline<mlVector4D>* spline4D = nullptr;
  anAnimationSpline<anPackedQuaternion>* packedSpline = nullptr;
};
