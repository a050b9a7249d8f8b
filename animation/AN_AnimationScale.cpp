/*
 * Evaluates a spline to one factor and multiplies it into the uniform scale of the bound node.
 * Because the factor multiplies what the transform already holds, several channels can act on one
 * node in a frame, and ResetNode must restore the neutral scale before the next. Reduce thins the
 * spline within a tolerance or reports that the channel does nothing.
 */
#include "animation/AN_AnimationScale.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_SplineFitting.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

constexpr int kScaleDataVersion = 1;
constexpr float kScaleReduceStep = 1.0f / 60.0f;

}  // namespace

const qorString& anAnimationScale::TypeName() {
  static const qorString name = "anAnimationScale";
  return name;
}

void anAnimationScale::ApplyToNode(anStreamChannelInstance* instance, float time, float weight) {
  if (spline == nullptr || instance->nodeData == nullptr) return;
  float factor = 1.0f;
  Evaluate(*spline, instance, factor, time);
  // The weight fades the factor towards 1, not 0: a factor of 3 at weight 0.25 gives 1 + 2 * 0.25
  // = 1.5.
  if (weight != 1.0f) factor = 1.0f + (factor - 1.0f) * weight;
  mlTransform& transform = instance->nodeData->transform;
  transform.SetScale(transform.GetScale() * factor);
}

void anAnimationScale::ResetNode(anStreamChannelInstance* instance) {
  anAnimationActorNodeData* node = instance->nodeData;
  if (node == nullptr || node->neutral == nullptr) return;
  node->transform.SetScale(node->neutral->transform.GetScale());
}

anMemoryCost anAnimationScale::GetMemorySize() const {
  return GetSplineMemorySize(static_cast<int>(sizeof(*this)));
}

bool anAnimationScale::Reduce(const anAnimationStream_ReductionParameters& parameters) {
  if (spline == nullptr) return false;
  // The identity test comes before the tolerance check, so a channel that stays at 1 is reported
  // even when no reduction is allowed.
  if (spline->IsIdentity(1.0f, parameters.scaleTolerance)) return true;
  if (parameters.scaleTolerance <= 0.0f) return false;
  // ReduceSpline is given the pointer's address and can replace the spline, so the spline leaves
  // the block first.
  TakeSplineOutOfBlock(spline);
  ReduceSpline(&spline, parameters.scaleTolerance, kScaleReduceStep);
  return false;
}

bool anAnimationScale::TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                                            anAnimationActor* actor) {
  if (!anAnimationChannel::TestAndBuildInstance(instance, nodeData, actor)) return false;
  nodeData->flags |= anAnimationActorNodeData::kFlagScaleAnimated;
  return true;
}

void anAnimationScale::SerialiseData(pkSerialiser& s, int version) {
  if (version >= kVersion) gxSerialiseVersion(s, kScaleDataVersion, kVersionAtMost);
  SerialiseSpline(s, spline);
}
