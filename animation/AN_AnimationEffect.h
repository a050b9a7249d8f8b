// The channel that drives one effect of an effect group hanging in an animated model: the effect's position,
// radius, colour and visibility, written into the actor's own copy of the effect each frame and put back to
// the prototype's values at the reset.
#pragma once
#include "animation/AN_AnimationChannel.h"
#include "foundation/maths/ML_Vector3D.h"

class gxxEffectBase;

class anAnimationEffect : public anAnimationChannel {
 public:
  // The type data version written at channel block version 5.
  static constexpr int kEffectDataVersion = 1;

  // The binding's extra data: the prototype's effect holds the neutral values, the actor's own is written.
  struct InstanceEffects {
    gxxEffectBase* prototypeEffect;
    gxxEffectBase* instanceEffect;
  };

  static const qorString& TypeName();

  anAnimationEffect() = default;
  ~anAnimationEffect() override;

  float GetLength() const override { return anLongestSpline(*this); }
  // The effect steps: position offset, radius factor, colour and visibility.
  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  // The prototype effect's values back for each animated property.
  void ResetNode(anStreamChannelInstance* instance) override;
  void TransformCoordinates(const mlTransform& transform) override;
  anMemoryCost GetMemorySize() const override { return anMemoryCostZero; }
  const qorString& GetChannelType() const override { return TypeName(); }
  void CloneData(anAnimationChannel* target) const override;
  bool Reduce(const anAnimationStream_ReductionParameters& parameters) override;
  AN_CHANNEL_BLOCK_OPERATIONS(anAnimationEffect)
  // Binds to a node whose prototype scene node is an effect group holding, at `effectIndex`, an effect of the
  // channel's kind. An instanced actor's node gets a clone of the prototype's group of its own.
  bool TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                            anAnimationActor* actor) override;
  void DeleteExtraInstanceData(anStreamChannelInstance& instance) override;
  void SerialiseData(pkSerialiser& s, int version) override;

  template <class F>
  void VisitSplines(F&& f) {
    f(positionSpline);
    f(radiusSpline);
    f(colorSpline);
    f(visibilitySpline);
  }

  // Each takes ownership.
  void SetPositionSpline(anAnimationSpline<mlVector3D>* spline) { ReplaceSpline(positionSpline, spline); }
  void SetRadiusSpline(anAnimationSpline<float>* spline) { ReplaceSpline(radiusSpline, spline); }
  void SetColorSpline(anAnimationSpline<mlVector3D>* spline) { ReplaceSpline(colorSpline, spline); }
  void SetVisibilitySpline(anAnimationSpline<float>* spline) { ReplaceSpline(visibilitySpline, spline); }

  int effectIndex = 0;
  // The visibility this channel has accumulated in the current frame; shared by all its bindings, which
  // each actor resets and applies in one pass before the next actor.
  float visibilityLevel = 0.0f;
  anAnimationSpline<mlVector3D>* positionSpline = nullptr;
  anAnimationSpline<float>* radiusSpline = nullptr;
  anAnimationSpline<mlVector3D>* colorSpline = nullptr;
  anAnimationSpline<float>* visibilitySpline = nullptr;

 protected:
  // Whether the channel can write `effect`; every effect for this type.
  virtual bool TakesEffect(const gxxEffectBase&) const { return true; }

  static InstanceEffects* GetInstanceEffects(anStreamChannelInstance* instance) {
    return static_cast<InstanceEffects*>(instance->extraData);
  }
  void ApplyEffectSteps(const InstanceEffects& effects, float time, float weight);
  void ResetEffect(const InstanceEffects& effects);
  // Reduces the spline, when `tolerance` allows it, the way the parameters ask (one sample per 1/60 s).
  template <class T>
  void ReduceOptionalSpline(anAnimationSpline<T>*& spline, float tolerance,
                            const anAnimationStream_ReductionParameters& parameters);

  // The effect part of the type data; `last` when nothing follows it.
  void SerialiseEffectData(pkSerialiser& s, int version, bool& afterBlock, bool last);
  // A derived level's "Version\t" line, written from block version 5 on.
  static void SerialiseLevelVersion(pkSerialiser& s, int version, bool& afterBlock);
};
