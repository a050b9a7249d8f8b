// The channel that drives a particle emitter of an effect group in an animated model: what the effect
// channel drives, and the velocity the emitter releases its particles with.
#pragma once
#include "animation/AN_AnimationEffect.h"

class gxxParticleEmitterBase;

class anAnimationEmitter : public anAnimationEffect {
 public:
  static const qorString& TypeName();

  anAnimationEmitter() = default;
  ~anAnimationEmitter() override;

  float GetLength() const override { return anLongestSpline(*this); }
  // The effect steps, then the weighted release velocity.
  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  // The effect reset, then the prototype emitter's release velocity.
  void ResetNode(anStreamChannelInstance* instance) override;
  // Also turns the release velocity.
  void TransformCoordinates(const mlTransform& transform) override;
  const qorString& GetChannelType() const override { return TypeName(); }
  void CloneData(anAnimationChannel* target) const override;
  bool Reduce(const anAnimationStream_ReductionParameters& parameters) override;
  AN_CHANNEL_BLOCK_OPERATIONS(anAnimationEmitter)
  void SerialiseData(pkSerialiser& s, int version) override;

  template <class F>
  void VisitSplines(F&& f) {
    anAnimationEffect::VisitSplines(f);
    f(releaseVelocitySpline);
  }

  // Takes ownership.
  void SetReleaseVelocitySpline(anAnimationSpline<mlVector3D>* spline) { ReplaceSpline(releaseVelocitySpline, spline); }

  anAnimationSpline<mlVector3D>* releaseVelocitySpline = nullptr;

 protected:
  // A particle emitter of any kind.
  bool TakesEffect(const gxxEffectBase& effect) const override;

  static gxxParticleEmitterBase& InstanceEmitter(const InstanceEffects& effects);
  static const gxxParticleEmitterBase& PrototypeEmitter(const InstanceEffects& effects);
  void ApplyEmitterSteps(const InstanceEffects& effects, float time, float weight);
  void ResetEmitter(const InstanceEffects& effects);
  // The effect part, then the emitter's; `last` when nothing follows.
  void SerialiseEmitterData(pkSerialiser& s, int version, bool& afterBlock, bool last);
};
