/*
 * Extends the effect channel by one optional spline, the velocity at which the emitter releases
 * particles. Applying, resetting, turning, cloning and serialising each run the effect's part
 * first and then the emitter's. The emitter's part sits in separate protected steps, so that the
 * ballistic channel can run them and add its own. A null spline means that the velocity is not
 * animated, and the emitter's value is then left alone.
 */
#include "animation/AN_AnimationEmitter.h"

#include "animation/AN_SplineTransforms.h"
#include "graphics/effects/GX_ParticleEmitterBase.h"

const qorString& anAnimationEmitter::TypeName() {
  static const qorString name = "anAnimationEmitter";
  return name;
}

anAnimationEmitter::~anAnimationEmitter() {
  DestroySpline(releaseVelocitySpline);
}

// InstanceEmitter and PrototypeEmitter cast without a check, so they rely on bindings being made
// only for effects that pass this test.
bool anAnimationEmitter::TakesEffect(const gxxEffectBase& effect) const {
  return dynamic_cast<const gxxParticleEmitterBase*>(&effect) != nullptr;
}

gxxParticleEmitterBase& anAnimationEmitter::InstanceEmitter(const InstanceEffects& effects) {
  return static_cast<gxxParticleEmitterBase&>(*effects.instanceEffect);
}

const gxxParticleEmitterBase& anAnimationEmitter::PrototypeEmitter(const InstanceEffects& effects) {
  return static_cast<const gxxParticleEmitterBase&>(*effects.prototypeEffect);
}

void anAnimationEmitter::ApplyToNode(anStreamChannelInstance* instance, float time, float weight) {
  const InstanceEffects* effects = GetInstanceEffects(instance);
  if (effects == nullptr) return;
  ApplyEffectSteps(*effects, time, weight);
  ApplyEmitterSteps(*effects, time, weight);
}

void anAnimationEmitter::ResetNode(anStreamChannelInstance* instance) {
  const InstanceEffects* effects = GetInstanceEffects(instance);
  if (effects == nullptr) return;
  ResetEffect(*effects);
  ResetEmitter(*effects);
}

// The sampled velocity replaces the one in the emitter instead of adding to it, so of several
// applications in a frame the last one stands.
void anAnimationEmitter::ApplyEmitterSteps(const InstanceEffects& effects, float time, float weight) {
  if (releaseVelocitySpline == nullptr) return;
  mlVector3D velocity;
  releaseVelocitySpline->GetData(velocity, time, weight);
  InstanceEmitter(effects).SetReleaseVelocity(velocity);
}

void anAnimationEmitter::ResetEmitter(const InstanceEffects& effects) {
  if (releaseVelocitySpline != nullptr)
    InstanceEmitter(effects).SetReleaseVelocity(PrototypeEmitter(effects).GetReleaseVelocity());
}

void anAnimationEmitter::TransformCoordinates(const mlTransform& transform) {
  anAnimationEffect::TransformCoordinates(transform);
  if (releaseVelocitySpline != nullptr) TransformRotationSpline(releaseVelocitySpline, transform);
}

// The target must be an anAnimationEmitter or derived from it. It gets its own copy of the spline,
// since each channel destroys the one it holds.
void anAnimationEmitter::CloneData(anAnimationChannel* target) const {
  anAnimationEffect::CloneData(target);
  static_cast<anAnimationEmitter*>(target)->SetReleaseVelocitySpline(
      releaseVelocitySpline != nullptr ? releaseVelocitySpline->Clone() : nullptr);
}

bool anAnimationEmitter::Reduce(const anAnimationStream_ReductionParameters& parameters) {
  ReduceOptionalSpline(releaseVelocitySpline, parameters.positionTolerance, parameters);
  return false;
}

void anAnimationEmitter::SerialiseEmitterData(pkSerialiser& s, int version, bool& afterBlock, bool last) {
  SerialiseEffectData(s, version, afterBlock, false);
  SerialiseLevelVersion(s, version, afterBlock);
  SerialiseOptionalSpline(s, "has release velocity spline: ", releaseVelocitySpline, afterBlock, last);
}

void anAnimationEmitter::SerialiseData(pkSerialiser& s, int version) {
  bool afterBlock = false;
  SerialiseEmitterData(s, version, afterBlock, true);
}
