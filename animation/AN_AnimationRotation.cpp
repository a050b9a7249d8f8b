/*
 * Keeps a rotation channel's keys as a spline of four-component values or of packed quaternions,
 * and plays, reduces, copies and stores them. The channel owns its splines, and the setters
 * destroy the one they replace. Playback prefers the packed form, which runs on its own time
 * scale, converted where time goes in and length comes out. Reduce may exchange the four-component
 * spline for a smaller one of either form.
 */
#include "animation/AN_AnimationRotation.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_PackedSplines.h"
#include "animation/AN_SplineFitting.h"
#include "animation/AN_SplineTransforms.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/scene/GX_Serialise.h"

#include <cmath>
#include <memory>

namespace {

// π/180 in single precision.
constexpr float kRadiansPerDegree = 0.017453292f;
// Sampling step of the reduction's fits and error measures.
constexpr float kRotationReduceStep = 1.0f / 300.0f;
// The packed forms may stray this much further than the 4-D ones.
constexpr float kPackedToleranceFactor = 1.05f;
// The identity of the old 3-D form: its scalar part is implied non-positive.
constexpr mlVector4D kRotationIdentity3D(-1.0f, 0.0f, 0.0f, 0.0f);

// When writing, the given value goes out and comes back unchanged; when reading, it is only a
// starting value that the stream replaces.
bool anRotation_Flag(pkSerialiser& s, const char* label, bool value) {
  s.TextFormatting(label);
  s.Serialise(value);
  s.TextNewLine();
  return value;
}

// A 3-D rotation spline block, converted into a new 4-D spline.
anAnimationSpline<mlVector4D>* anRotation_Load3D(pkSerialiser& s) {
  // The 3-D spline is needed only for the conversion and is freed on return; the caller owns the
  // 4-D result.
  std::unique_ptr<anAnimationSpline<mlVector3D>> spline3D(anAnimationSpline<mlVector3D>::LoadSpline(s));
  return anConvert3DTo4DSpline(spline3D.get());
}

}  // namespace

const qorString& anAnimationRotation::TypeName() {
  static const qorString name = "anAnimationOrientation";
  return name;
}

// Gives the straight-line distance between the identity quaternion and a turn by the given angle,
// so that a tolerance in degrees can be compared with differences between four-component values.
// For 90 degrees h is 45 degrees, the sine about 0.707 and oneLessCosine about 0.293, which gives
// about 0.765.
float anAnimationRotation::ToleranceFromDegrees(float degrees) {
  const float h = mlAngleNormalise(degrees / 2.0f * kRadiansPerDegree);
  const float sine = mlSinFast(h);
  const float oneLessCosine = 1.0f - mlCosFast(h);
  return std::sqrt(sine * sine + oneLessCosine * oneLessCosine);
}

anAnimationRotation::~anAnimationRotation() {
  DestroySpline(spline4D);
  DestroySpline(packedSpline);
}

// Takes ownership. The old spline goes first, so the argument must not be the spline already held.
void anAnimationRotation::Set4DSpline(anAnimationSpline<mlVector4D>* spline) {
  DestroySpline(spline4D);
  spline4D = spline;
}

void anAnimationRotation::SetPackedSpline(anAnimationSpline<anPackedQuaternion>* spline) {
  DestroySpline(packedSpline);
  packedSpline = spline;
}

float anAnimationRotation::GetLength() const {
  if (spline4D != nullptr) return spline4D->GetLength();
  // Packed keys lie on a time scale ten times as fine: a packed length of 25 is reported as 2.5.
  if (packedSpline != nullptr) return packedSpline->GetLength() * 0.1f;
  return 0.0f;
}

bool anAnimationRotation::EvaluateRotation(anStreamChannelInstance* instance, float time, mlQuaternion& q) const {
  if (packedSpline != nullptr) {
    // The spline is shared by the instances that play this channel, so each instance lends its own
    // last key index for the evaluation and takes the new one back. Without this, one instance
    // would start its key search from another's position.
    packedSpline->SetKeyIndexCache(instance->keyIndexCache);
    q = anEvaluatePackedRotation(*packedSpline, c_anAnimationTimeDilation * time);
    instance->keyIndexCache = static_cast<std::int16_t>(packedSpline->GetKeyIndexCache());
    return true;
  }
  if (spline4D == nullptr) return false;
  // The scalar part comes first, so this starting value is no rotation.
  mlVector4D value(1.0f, 0.0f, 0.0f, 0.0f);
  Evaluate(*spline4D, instance, value, time);
  q = mlQuaternion(value.x, value.y, value.z, value.w);
  return true;
}

void anAnimationRotation::ApplyToNode(anStreamChannelInstance* instance, float time, float weight) {
  anAnimationActorNodeData* node = instance->nodeData;
  mlQuaternion q = mlQuaternionIdentity;
  if (node == nullptr || !EvaluateRotation(instance, time, q)) return;
  // Values interpolated between keys need not have unit length, so this comes before the blend and
  // the product.
  q.Normalise();
  if (weight != 1.0f) q = mlQuaternionInterpolateFromIdentity(weight, q);
  // The turn is added to whatever rotation the node already has, which lets several channels build
  // on each other. ResetNode has to run between frames, or the turns would pile up.
  node->transform.SetRotation(q * node->transform.GetRotation());
}

void anAnimationRotation::ResetNode(anStreamChannelInstance* instance) {
  anAnimationActorNodeData* node = instance->nodeData;
  if (node == nullptr || node->neutral == nullptr) return;
  node->transform.SetRotation(node->neutral->transform.GetRotation());
}

void anAnimationRotation::TransformCoordinates(const mlTransform& transform) {
  if (spline4D != nullptr) TransformRotationSpline(spline4D, transform);
  if (packedSpline != nullptr) TransformRotationSpline(packedSpline, transform);
}

anMemoryCost anAnimationRotation::GetMemorySize() const {
  anMemoryCost cost =
      GetBaseMemorySize(static_cast<int>(sizeof(anAnimationChannel) + sizeof spline4D + sizeof packedSpline));
  if (spline4D != nullptr) cost += spline4D->GetMemorySize();
  if (packedSpline != nullptr) cost += packedSpline->GetMemorySize();
  return cost;
}

void anAnimationRotation::CloneData(anAnimationChannel* target) const {
  anAnimationChannel::CloneData(target);
  auto* copy = static_cast<anAnimationRotation*>(target);
  // Each channel destroys its own splines, so the target gets clones; sharing the pointers would
  // destroy a spline twice.
  copy->Set4DSpline(spline4D != nullptr ? spline4D->Clone() : nullptr);
  copy->SetPackedSpline(packedSpline != nullptr ? packedSpline->Clone() : nullptr);
}

// Returns true only if the rotation stays within tolerance of the identity, and the spline is then
// kept. False covers the rest, whether or not a smaller spline was installed.
bool anAnimationRotation::Reduce(const anAnimationStream_ReductionParameters& parameters) {
  if (packedSpline != nullptr || spline4D == nullptr) return false;
  TakeSplineOutOfBlock(spline4D);
  anAnimationSpline<mlVector4D>* const source = spline4D;
  const float eps = ToleranceFromDegrees(parameters.rotationTolerance);
  if (source->IsIdentity(kRotationIdentity3D, eps)) return true;
  // No error is allowed at zero or below, so no fit could be accepted.
  if (parameters.rotationTolerance <= 0.0f) return false;

  anAnimationSpline<mlVector4D>* candidates[] = {
      new anAnimationSplineLinear<mlVector4D>(source, eps, kRotationReduceStep),
      new anAnimationSplineCubicC2<mlVector4D>(source, eps, kRotationReduceStep),
      new anAnimationSplineCubic<mlVector4D>(source, eps, kRotationReduceStep),
      new anAnimationSplineScalar<mlVector4D>(source, eps, kRotationReduceStep)};
  // Packed from the fits before the first loop below deletes the losers. The last entry packs the
  // source itself, not the scalar fit, and packing may yield null.
  anAnimationSpline<anPackedQuaternion>* packedCandidates[] = {packSpline(candidates[0]), packSpline(candidates[1]),
                                                               packSpline(candidates[2]), packSpline(source)};
  const float cost0 = static_cast<float>(source->GetMemorySize().GetTotalCost());
  // The share of memory saved: from a cost of 1000 down to 400 gives 0.6. A larger candidate comes
  // out negative and cannot beat the starting value of 0.
  const auto saving = [cost0](const auto* spline) {
    return 1.0f - static_cast<float>(spline->GetMemorySize().GetTotalCost()) / cost0;
  };

  anAnimationSpline<mlVector4D>* best = nullptr;
  float bestSaving = 0.0f;
  for (anAnimationSpline<mlVector4D>* candidate : candidates) {
    const float error = GetMaximumDifference<mlVector4D>(candidate, source, kRotationReduceStep);
    const float candidateSaving = saving(candidate);
    // Each candidate either becomes the best or is deleted here. On equal savings the earlier one
    // stays.
    if (error < eps && candidateSaving > bestSaving) {
      delete best;
      best = candidate;
      bestSaving = candidateSaving;
    } else {
      delete candidate;
    }
  }
  anAnimationSpline<anPackedQuaternion>* bestPacked = nullptr;
  for (anAnimationSpline<anPackedQuaternion>* candidate : packedCandidates) {
    if (candidate == nullptr) continue;
    const float error = GetMaximumDifference(source, candidate, kRotationReduceStep);
    const float candidateSaving = saving(candidate);
    // bestSaving carries over from the first round, so a packed spline must also beat the best 4-D
    // fit. If that saved 0.5, a packed one saving 0.7 wins, provided its error is below 1.05 times
    // eps; the 4-D winner is then dropped, so at most one of the two pointers remains set.
    if (error < kPackedToleranceFactor * eps && candidateSaving > bestSaving) {
      delete bestPacked;
      delete best;
      best = nullptr;
      bestPacked = candidate;
      bestSaving = candidateSaving;
    } else {
      delete candidate;
    }
  }
  // The source is destroyed only now, since both rounds measured against it. With no winner it
  // stays in place.
  if (best != nullptr) {
    Set4DSpline(best);
  } else if (bestPacked != nullptr) {
    Set4DSpline(nullptr);
    SetPackedSpline(bestPacked);
  }
  return false;
}

bool anAnimationRotation::TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                                               anAnimationActor* actor) {
  // The record is marked as having an animated rotation only after the base accepts the instance.
  if (!anAnimationChannel::TestAndBuildInstance(instance, nodeData, actor)) return false;
  nodeData->flags |= anAnimationActorNodeData::kFlagRotationAnimated;
  return true;
}

void anAnimationRotation::SerialiseData(pkSerialiser& s, int version) {
  // Blocks from kVersion on carry a layout number of their own; in earlier ones the channel's
  // version is itself the layout.
  const int layout = version >= kVersion ? gxSerialiseVersion(s, kLayoutVersion, kVersionAtMost) : version;
  if (!s.Input()) {
    // Both flags precede both splines, and layout 4 below reads them in the same order.
    const bool has4D = anRotation_Flag(s, "Has 4D spline:\t", spline4D != nullptr);
    const bool hasPacked = anRotation_Flag(s, "Has Packed spline:\t", packedSpline != nullptr);
    if (has4D) spline4D->Serialise(s);
    if (hasPacked) packedSpline->Serialise(s);
    return;
  }
  // Clears what an earlier load left, as a layout may fill just one of the two pointers.
  Set4DSpline(nullptr);
  SetPackedSpline(nullptr);
  switch (layout) {
    case 1:
      SerialiseSpline(s, spline4D);
      break;
    case 2:
      spline4D = anRotation_Load3D(s);
      break;
    case 3: {
      const bool has3D = anRotation_Flag(s, "Has 3D spline:\t", false);
      const bool has4D = anRotation_Flag(s, "Has 4D spline:\t", false);
      if (has3D) spline4D = anRotation_Load3D(s);
      if (has4D) SerialiseSpline(s, spline4D);
      break;
    }
    case 4: {
      const bool has4D = anRotation_Flag(s, "Has 4D spline:\t", false);
      const bool hasPacked = anRotation_Flag(s, "Has Packed spline:\t", false);
      if (has4D) SerialiseSpline(s, spline4D);
      if (hasPacked) SerialiseSpline(s, packedSpline);
      break;
    }
    // An unknown layout reads nothing more and leaves the channel without a spline: length 0 and
    // no effect on the node.
    default:
      break;
  }
}
