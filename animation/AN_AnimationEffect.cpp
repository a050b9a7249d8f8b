/*
 * Animates one effect of an effect group through up to four optional splines: position, radius,
 * colour and visibility. TestAndBuildInstance pairs the actor's own effect with the prototype's
 * and keeps both in the instance's extra data. ApplyEffectSteps then changes the own effect, and
 * ResetEffect copies the prototype's values back. Position, radius and colour build on the
 * effect's present state, so channels can add up within a frame, and a reset is needed before the
 * next one. The running visibility level is not part of the instance data.
 */
#include "animation/AN_AnimationEffect.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_DataBlock.h"
#include "animation/AN_SplineFitting.h"
#include "animation/AN_SplineTransforms.h"
#include "files/PK_Serialiser.h"
#include "graphics/effects/GX_EffectBase.h"
#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/scene/GX_Serialise.h"

#include <algorithm>

namespace {

// Splines are reduced with one sample per this many seconds.
constexpr float kEffectReduceStep = 1.0f / 60.0f;
// The visibility spline is always reduced, with this tolerance.
constexpr float kVisibilityTolerance = 0.1f;
// An effect is shown while the accumulated visibility is above this.
constexpr float kShownAbove = 0.5f;

float ClampColourComponent(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Gives null for a null node as well as for one that is not an effect group, and the callers rely
// on both.
gxxEffectGroup* AsEffectGroup(gxSceneNode* node) {
  return dynamic_cast<gxxEffectGroup*>(node);
}

// The visibility the reset gives: 1 for a shown prototype effect, 0 for a hidden one.
float NeutralVisibility(const gxxEffectBase& prototype) {
  return prototype.IsHidden() ? 0.0f : 1.0f;
}

}  // namespace

const qorString& anAnimationEffect::TypeName() {
  // A function-local static is built on the first call, so the name is ready even if asked for
  // while other statics are being set up.
  static const qorString name = "anAnimationEffect";
  return name;
}

anAnimationEffect::~anAnimationEffect() {
  // The lambda is generic because the float and the vector splines both pass through it.
  VisitSplines([this](auto*& spline) { DestroySpline(spline); });
}

void anAnimationEffect::ApplyToNode(anStreamChannelInstance* instance, float time, float weight) {
  if (const InstanceEffects* effects = GetInstanceEffects(instance)) ApplyEffectSteps(*effects, time, weight);
}

void anAnimationEffect::ResetNode(anStreamChannelInstance* instance) {
  if (const InstanceEffects* effects = GetInstanceEffects(instance)) ResetEffect(*effects);
}

void anAnimationEffect::ApplyEffectSteps(const InstanceEffects& effects, float time, float weight) {
  gxxEffectBase& effect = *effects.instanceEffect;
  const gxxEffectBase& neutral = *effects.prototypeEffect;
  if (positionSpline != nullptr) {
    mlVector3D offset;
    positionSpline->GetData(offset, time, weight);
    effect.SetPosition(effect.GetPosition() + offset);
  }
  if (radiusSpline != nullptr) {
    float factor = 0.0f;
    radiusSpline->GetData(factor, time);
    // A factor of 1 means no change, so the weight scales the distance from 1: a factor of 3 at
    // weight 0.5 becomes 2.
    if (weight != 1.0f) factor = 1.0f + (factor - 1.0f) * weight;
    effect.SetRadius(effect.GetRadius() * factor);
  }
  if (colorSpline != nullptr) {
    mlVector3D colour;
    colorSpline->GetData(colour, time);
    const gxColor& now = effect.GetColor();
    const gxColor& rest = neutral.GetColor();
    // The spline holds a full colour, and its difference from the prototype's is what gets added.
    // With the prototype at 0.5, a spline value of 0.75 adds 0.25 to the present component. The
    // sum is clamped to 0..1 and alpha is set to 1.
    effect.SetColor(gxColor(ClampColourComponent(now.r + colour.x - rest.r),
                            ClampColourComponent(now.g + colour.y - rest.g),
                            ClampColourComponent(now.b + colour.z - rest.b), 1.0f));
  }
  if (visibilitySpline != nullptr) {
    float visibility = 0.0f;
    visibilitySpline->GetData(visibility, time);
    // Adds the difference from the neutral value. A shown prototype starts the level at 1, and a
    // spline value of 0 brings it to 0, which hides the effect; a hidden one starts at 0, and a
    // value of 1 shows it. A level of exactly 0.5 counts as hidden.
    visibilityLevel += visibility - NeutralVisibility(neutral);
    effect.SetHidden(!(visibilityLevel > kShownAbove));
  }
}

void anAnimationEffect::ResetEffect(const InstanceEffects& effects) {
  gxxEffectBase& effect = *effects.instanceEffect;
  const gxxEffectBase& neutral = *effects.prototypeEffect;
  // Only the properties this channel has a spline for are put back, so values it does not drive
  // are left alone.
  if (positionSpline != nullptr) effect.SetPosition(neutral.GetPosition());
  if (radiusSpline != nullptr) effect.SetRadius(neutral.GetRadius());
  if (colorSpline != nullptr) effect.SetColor(neutral.GetColor());
  if (visibilitySpline != nullptr) {
    effect.SetHidden(neutral.IsHidden());
    // Without this the level would run on from frame to frame, as each apply adds to it.
    visibilityLevel = NeutralVisibility(neutral);
  }
}

void anAnimationEffect::TransformCoordinates(const mlTransform& transform) {
  // The other splines hold no coordinates and stay as they are.
  if (positionSpline != nullptr) TransformTranslationSpline(positionSpline, transform);
}

void anAnimationEffect::CloneData(anAnimationChannel* target) const {
  anAnimationChannel::CloneData(target);
  // The caller must pass an anAnimationEffect, as the cast is not checked.
  auto* copy = static_cast<anAnimationEffect*>(target);
  copy->effectIndex = effectIndex;
  // Each spline is cloned so that the two channels do not share one. Null is passed on too,
  // leaving the copy without the splines this channel lacks.
  copy->SetPositionSpline(positionSpline != nullptr ? positionSpline->Clone() : nullptr);
  copy->SetRadiusSpline(radiusSpline != nullptr ? radiusSpline->Clone() : nullptr);
  copy->SetColorSpline(colorSpline != nullptr ? colorSpline->Clone() : nullptr);
  copy->SetVisibilitySpline(visibilitySpline != nullptr ? visibilitySpline->Clone() : nullptr);
}

template <class T>
void anAnimationEffect::ReduceOptionalSpline(anAnimationSpline<T>*& spline, float tolerance,
                                             const anAnimationStream_ReductionParameters& parameters) {
  // Written as a negated test so that a NaN tolerance is turned away along with zero and negative
  // ones.
  if (spline == nullptr || !(tolerance > 0.0f)) return;
  // Has to come before the reducers, which get the address of the pointer and so can put another
  // spline in its place.
  TakeSplineOutOfBlock(spline);
  if (parameters.reduceToLinear) {
    ReduceToLinear(&spline, tolerance, kEffectReduceStep);
  } else {
    ReduceSpline(&spline, tolerance, kEffectReduceStep);
  }
}

// The template's body is in a source file, so code elsewhere that uses it can link only against
// the instantiations named here.
template void anAnimationEffect::ReduceOptionalSpline(anAnimationSpline<float>*&, float,
                                                      const anAnimationStream_ReductionParameters&);
template void anAnimationEffect::ReduceOptionalSpline(anAnimationSpline<mlVector3D>*&, float,
                                                      const anAnimationStream_ReductionParameters&);

// The radius goes by the scale tolerance. The result is false whether or not a spline was reduced.
bool anAnimationEffect::Reduce(const anAnimationStream_ReductionParameters& parameters) {
  ReduceOptionalSpline(positionSpline, parameters.positionTolerance, parameters);
  ReduceOptionalSpline(radiusSpline, parameters.scaleTolerance, parameters);
  ReduceOptionalSpline(colorSpline, parameters.colourTolerance, parameters);
  ReduceOptionalSpline(visibilitySpline, kVisibilityTolerance, parameters);
  return false;
}

bool anAnimationEffect::TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                                             anAnimationActor* actor) {
  // The neutral record is needed for the prototype effect, from which every rest value is taken.
  if (nodeData == nullptr || nodeData->neutral == nullptr || !(nodeData->GetName() == GetName())) return false;
  gxxEffectGroup* prototypeGroup = AsEffectGroup(nodeData->neutral->sceneNode);
  if (prototypeGroup == nullptr) return false;
  // The index and the kind of effect come from the data: a channel that names no effect it can drive does
  // not bind.
  if (effectIndex < 0 || effectIndex >= prototypeGroup->GetEffectCount()) return false;
  gxxEffectBase* prototypeEffect = prototypeGroup->GetEffect(effectIndex);
  if (!TakesEffect(*prototypeEffect)) return false;
  gxxEffectGroup* ownGroup = AsEffectGroup(nodeData->sceneNode);
  // A clone is made only when the record has no node at all. A node of some other kind leaves
  // ownGroup null, and the binding fails below.
  if (nodeData->sceneNode == nullptr) {
    // An instanced actor draws the record's own node in place of the prototype's: its own copy of the group,
    // which later channels on the node reuse.
    ownGroup = AsEffectGroup(prototypeGroup->Clone());
    if (ownGroup == nullptr) return false;
    ownGroup->SetParent(nullptr, 0);
    // Stored before the remaining checks, so the copy stays on the record even if this channel
    // then fails to bind.
    nodeData->sceneNode = ownGroup;
  }
  // The own group can differ from the prototype's, so the index and the kind of effect are tested
  // again on it.
  if (ownGroup == nullptr || effectIndex >= ownGroup->GetEffectCount()) return false;
  gxxEffectBase* instanceEffect = ownGroup->GetEffect(effectIndex);
  if (!TakesEffect(*instanceEffect)) return false;
  if (!anAnimationChannel::TestAndBuildInstance(instance, nodeData, actor)) return false;
  // Allocated after the last check that can fail, so no early return leaks it.
  // DeleteExtraInstanceData frees it.
  instance.extraData = new InstanceEffects{prototypeEffect, instanceEffect};
  // Starts the level where a reset would leave it, so the first apply adds to the right base.
  visibilityLevel = NeutralVisibility(*prototypeEffect);
  return true;
}

void anAnimationEffect::DeleteExtraInstanceData(anStreamChannelInstance& instance) {
  delete GetInstanceEffects(&instance);
  // Cleared so that a second call deletes null, which does nothing.
  instance.extraData = nullptr;
}

void anAnimationEffect::SerialiseLevelVersion(pkSerialiser& s, int version, bool& afterBlock) {
  // Older data has no version entry at this level. Returning early leaves afterBlock as it was, so
  // a block still pending is dealt with by whatever comes next.
  if (version < kVersion) return;
  if (afterBlock) anValuesFollowBlock(s);
  afterBlock = false;
  gxSerialiseVersion(s, kEffectDataVersion, kVersionAtMost);
}

void anAnimationEffect::SerialiseEffectData(pkSerialiser& s, int version, bool& afterBlock, bool last) {
  afterBlock = false;
  SerialiseLevelVersion(s, version, afterBlock);
  // Reading and writing share these calls, so their order is the layout of the data and must not
  // change.
  effectIndex = anSerialiseLabelledInt(s, "effect Index: ", effectIndex);
  SerialiseOptionalSpline(s, "has position spline: ", positionSpline, afterBlock);
  SerialiseOptionalSpline(s, "has radius spline: ", radiusSpline, afterBlock);
  SerialiseOptionalSpline(s, "has color spline: ", colorSpline, afterBlock);
  // Only this spline is told whether it is the last item, because the others are followed by
  // another entry.
  SerialiseOptionalSpline(s, "has visibilty spline: ", visibilitySpline, afterBlock, last);
}

void anAnimationEffect::SerialiseData(pkSerialiser& s, int version) {
  bool afterBlock = false;
  // Passes true because nothing follows the splines here; a caller with more to store would pass
  // false and carry afterBlock on.
  SerialiseEffectData(s, version, afterBlock, true);
}
