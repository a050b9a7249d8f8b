// The channel that drives a ballistic particle emitter of an effect group in an animated model: what the
// emitter channel drives, the spread of the release velocity and the particles' acceleration; its visibility
// starts and stops the release of particles while those in flight stay drawn.
#pragma once
#include "animation/AN_AnimationEmitter.h"

class anAnimationEmitterBallistic : public anAnimationEmitter {
 public:
  static const qorString& TypeName();

  anAnimationEmitterBallistic() = default;
  ~anAnimationEmitterBallistic() override;

  float GetLength() const override { return anLongestSpline(*this); }
  // The emitter steps, the spread and acceleration, then the release switch from the visibility.
  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  // The emitter reset, the prototype's spread and acceleration, then the release switch.
  void ResetNode(anStreamChannelInstance* instance) override;
  // Also turns the acceleration.
  void TransformCoordinates(const mlTransform& transform) override;
  const qorString& GetChannelType() const override { return TypeName(); }
  void CloneData(anAnimationChannel* target) const override;
  bool Reduce(const anAnimationStream_ReductionParameters& parameters) override;
  AN_CHANNEL_BLOCK_OPERATIONS(anAnimationEmitterBallistic)
  void SerialiseData(pkSerialiser& s, int version) override;

  template <class F>
  void VisitSplines(F&& f) {
    anAnimationEmitter::VisitSplines(f);
    f(releaseVelocitySpreadSpline);
    f(accelerationSpline);
  }

  // Each takes ownership.
  void SetReleaseVelocitySpreadSpline(anAnimationSpline<float>* spline) {
    ReplaceSpline(releaseVelocitySpreadSpline, spline);
  }
  void SetAccelerationSpline(anAnimationSpline<mlVector3D>* spline) { ReplaceSpline(accelerationSpline, spline); }

  anAnimationSpline<float>* releaseVelocitySpreadSpline = nullptr;
  anAnimationSpline<mlVector3D>* accelerationSpline = nullptr;

 protected:
  // A ballistic particle emitter.
  bool TakesEffect(const gxxEffectBase& effect) const override;

 private:
  // Release while the effect would be shown; the effect itself stays shown, so particles in flight draw.
  static void SwitchRelease(const InstanceEffects& effects);
};
