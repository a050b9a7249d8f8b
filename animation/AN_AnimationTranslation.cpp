/*
 * Turns a vector spline into an offset on the translation that the node's data already holds, so
 * several channels on one node add up. ResetNode has to run between two rounds of ApplyToNode, or
 * the offsets pile up: an offset of 1 in x applied twice takes 5 to 7. Both leave the node
 * untouched when the data they need is null.
 */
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
  return GetSplineMemorySize(static_cast<int>(sizeof(*this)));
}

bool anAnimationTranslation::Reduce(const anAnimationStream_ReductionParameters& parameters) {
  if (spline == nullptr) return false;
  // True means the spline stays within the tolerance of a zero offset. Tested before the tolerance
  // is checked for being positive, so a tolerance of 0 can still give true.
  if (spline->IsIdentity(mlVector3D(0.0f, 0.0f, 0.0f), parameters.positionTolerance)) return true;
  if (parameters.positionTolerance <= 0.0f) return false;
  // Has to come first: the reducers get the address of the pointer and can put another spline in
  // its place.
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
  // Set only after the base class has accepted the instance, so a refused channel leaves the flags
  // alone.
  nodeData->flags |= anAnimationActorNodeData::kFlagTranslationAnimated;
  return true;
}

void anAnimationTranslation::SerialiseData(pkSerialiser& s, int version) {
  // Streams older than kVersion have no version entry here and start straight with the spline.
  if (version >= kVersion) gxSerialiseVersion(s, kTranslationDataVersion, kVersionAtMost);
  SerialiseSpline(s, spline);
}
