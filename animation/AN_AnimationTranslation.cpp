#include "animation/AN_AnimationTranslation.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_SplineFitting.h"
#include "animation/AN_SplineTransforms.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

// The type data's own version.
constexpr int kTranslationDataVersion = 1;
// Sampling step of the reduction.
constexpr float kTranslationReduceStep = 1.0f / 300.0f;

}  // namespace

const qorString& anAnimationTranslation::TypeName() {
  static const qorString name = "anAnimationTranslation";
  return name;
}

anAnimationTranslation::~anAnimationTranslation() {
  DestroySpline(spline);
}

void anAnimationTranslation::SetSpline(anAnimationSpline<mlVector3D>* newSpline) {
  DestroySpline(spline);
  spline = newSpline;
}

float anAnimationTranslation::GetLength() const {
  return spline != nullptr ? spline->GetLength() : 0.0f;
}

void anAnimationTranslation::ApplyToNode(anStreamChannelInstance* instance, float time, float weight) {
  if (spline == nullptr || instance->nodeData == nullptr) return;
  mlVector3D offset(0.0f, 0.0f, 0.0f);
  Evaluate(*spline, instance, offset, time, weight);
  mlTransform& transform = instance->nodeData->transform;
  transform.SetTranslation(transform.GetTranslation() + offset);
}

void anAnimationTranslation::ResetNode(anStreamChannelInstance* instance) {
  anAnimationActorNodeData* node = instance->nodeData;
  if (node == nullptr || node->neutral == nullptr) return;
  node->transform.SetTranslation(node->neutral->transform.GetTranslation());
}

void anAnimationTranslation::TransformCoordinates(const mlTransform& transform) {
  if (spline != nullptr) TransformTranslationSpline(spline, transform);
}

anMemoryCost anAnimationTranslation::GetMemorySize() const {
  anMemoryCost cost = GetBaseMemorySize(static_cast<int>(sizeof(*this)));
  if (spline != nullptr) cost += spline->GetMemorySize();
  return cost;
}

void anAnimationTranslation::CloneData(anAnimationChannel* target) const {
  anAnimationChannel::CloneData(target);
  auto* copy = static_cast<anAnimationTranslation*>(target);
  copy->SetSpline(spline != nullptr ? spline->Clone() : nullptr);
}

bool anAnimationTranslation::Reduce(const anAnimationStream_ReductionParameters& parameters) {
  if (spline == nullptr) return false;
  if (spline->IsIdentity(mlVector3D(0.0f, 0.0f, 0.0f), parameters.positionTolerance)) return true;
  if (parameters.positionTolerance <= 0.0f) return false;
  TakeSplineOutOfBlock(spline);
  if (parameters.reduceToLinear) {
    ReduceToLinear(&spline, parameters.positionTolerance, kTranslationReduceStep);
  } else {
    ReduceSpline(&spline, parameters.positionTolerance, kTranslationReduceStep);
  }
  return false;
}

bool anAnimationTranslation::TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                                                  anAnimationActor* actor) {
  if (!anAnimationChannel::TestAndBuildInstance(instance, nodeData, actor)) return false;
  nodeData->flags |= anAnimationActorNodeData::kFlagTranslationAnimated;
  return true;
}

void anAnimationTranslation::SerialiseData(pkSerialiser& s, int version) {
  if (version >= kVersion) gxSerialiseVersion(s, kTranslationDataVersion, kVersionAtMost);
  SerialiseSpline(s, spline);
}
