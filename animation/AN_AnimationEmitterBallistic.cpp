/*
 * Drives a ballistic emitter by running the effect and emitter steps, then blending in spread and
 * acceleration, and last turning the hidden flag into a release switch. Spread and acceleration
 * are written as weighted offsets from the prototype, added to what the emitter already holds.
 * ResetNode therefore has to run before the first ApplyToNode of a frame, or the offsets pile up.
 */
#include "animation/AN_AnimationEmitterBallistic.h"

#include "animation/AN_SplineTransforms.h"
#include "graphics/effects/GX_ParticleEmitterBallistic.h"

namespace {

gxxParticleEmitterBallistic& Instance(const anAnimationEffect::InstanceEffects& effects) {
  return static_cast<gxxParticleEmitterBallistic&>(*effects.instanceEffect);
}

const gxxParticleEmitterBallistic& Prototype(const anAnimationEffect::InstanceEffects& effects) {
  return static_cast<const gxxParticleEmitterBallistic&>(*effects.prototypeEffect);
}

}  // namespace

const qorString& anAnimationEmitterBallistic::TypeName() {
  static const qorString name = "anAnimationEmitterBallistic";
  return name;
}

anAnimationEmitterBallistic::~anAnimationEmitterBallistic() {
  DestroySpline(releaseVelocitySpreadSpline);
  DestroySpline(accelerationSpline);
}

// The file-local Instance and Prototype casts are unchecked and rely on bound effects having
// passed this narrower test.
bool anAnimationEmitterBallistic::TakesEffect(const gxxEffectBase& effect) const {
  return dynamic_cast<const gxxParticleEmitterBallistic*>(&effect) != nullptr;
}

// Reads the hidden flag as the effect steps left it, then clears it so that the emitter still
// draws. It has to run once after those steps: a second run would read the cleared flag and switch
// the release on.
void anAnimationEmitterBallistic::SwitchRelease(const InstanceEffects& effects) {
  gxxParticleEmitterBallistic& emitter = Instance(effects);
  emitter.EnableRelease(!emitter.IsHidden());
  emitter.SetHidden(false);
}

void anAnimationEmitterBallistic::ApplyToNode(anStreamChannelInstance* instance, float time, float weight) {
  const InstanceEffects* effects = GetInstanceEffects(instance);
  if (effects == nullptr) return;
  ApplyEffectSteps(*effects, time, weight);
  ApplyEmitterSteps(*effects, time, weight);
  gxxParticleEmitterBallistic& emitter = Instance(*effects);
  const gxxParticleEmitterBallistic& neutral = Prototype(*effects);
  if (releaseVelocitySpreadSpline != nullptr) {
    float spread = 0.0f;
    // Sampled without the weight, which applies to the distance from the prototype instead. With a
    // prototype spread of 2, a sample of 6 at weight 0.5 moves the emitter from 2 to 4, and
    // another channel's sample of 4 at weight 0.5 moves it on to 5.
    releaseVelocitySpreadSpline->GetData(spread, time);
    emitter.SetReleaseVelocitySpread(emitter.GetReleaseVelocitySpread() +
                                     (spread - neutral.GetReleaseVelocitySpread()) * weight);
  }
  if (accelerationSpline != nullptr) {
    mlVector3D acceleration;
    accelerationSpline->GetData(acceleration, time);
    emitter.SetAcceleration(emitter.GetAcceleration() + (acceleration - neutral.GetAcceleration()) * weight);
  }
  SwitchRelease(*effects);
}

void anAnimationEmitterBallistic::ResetNode(anStreamChannelInstance* instance) {
  const InstanceEffects* effects = GetInstanceEffects(instance);
  if (effects == nullptr) return;
  ResetEffect(*effects);
  ResetEmitter(*effects);
  gxxParticleEmitterBallistic& emitter = Instance(*effects);
  const gxxParticleEmitterBallistic& neutral = Prototype(*effects);
  if (releaseVelocitySpreadSpline != nullptr) emitter.SetReleaseVelocitySpread(neutral.GetReleaseVelocitySpread());
  if (accelerationSpline != nullptr) emitter.SetAcceleration(neutral.GetAcceleration());
  // Comes after ResetEffect, which may change the hidden flag read here.
  SwitchRelease(*effects);
}

void anAnimationEmitterBallistic::TransformCoordinates(const mlTransform& transform) {
  anAnimationEmitter::TransformCoordinates(transform);
  if (accelerationSpline != nullptr) TransformRotationSpline(accelerationSpline, transform);
}

void anAnimationEmitterBallistic::CloneData(anAnimationChannel* target) const {
  anAnimationEmitter::CloneData(target);
  auto* copy = static_cast<anAnimationEmitterBallistic*>(target);
  copy->SetReleaseVelocitySpreadSpline(releaseVelocitySpreadSpline != nullptr ? releaseVelocitySpreadSpline->Clone()
                                                                              : nullptr);
  copy->SetAccelerationSpline(accelerationSpline != nullptr ? accelerationSpline->Clone() : nullptr);
}

bool anAnimationEmitterBallistic::Reduce(const anAnimationStream_ReductionParameters& parameters) {
  ReduceOptionalSpline(releaseVelocitySpline, parameters.positionTolerance, parameters);
  ReduceOptionalSpline(accelerationSpline, parameters.positionTolerance, parameters);
  ReduceOptionalSpline(releaseVelocitySpreadSpline, parameters.positionTolerance, parameters);
  return false;
}

// The effect, emitter and ballistic levels follow in a fixed order and share one `afterBlock`. The
// emitter level is told that more follows; only the acceleration, the final entry, is marked as
// last.
void anAnimationEmitterBallistic::SerialiseData(pkSerialiser& s, int version) {
  bool afterBlock = false;
  SerialiseEmitterData(s, version, afterBlock, false);
  SerialiseLevelVersion(s, version, afterBlock);
  SerialiseOptionalSpline(s, "has release velocity spread spline: ", releaseVelocitySpreadSpline, afterBlock);
  SerialiseOptionalSpline(s, "has particle acceleration spline: ", accelerationSpline, afterBlock, true);
}
