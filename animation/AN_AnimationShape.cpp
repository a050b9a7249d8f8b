/*
 * Blends target vertex sets into a mesh at a position taken from a spline. The position falls
 * between two mapping entries, each naming a vertex set or, when negative, none. A flag on the
 * node records that blends were added, which lets several shape channels share a mesh: the first
 * to apply clears old blends, the rest add to them, and ResetNode clears the lot. The channel
 * holds one reference on each non-null set.
 */
#include "animation/AN_AnimationShape.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_DataBlock.h"
#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/scene/GX_MeshVertexBlend.h"
#include "graphics/scene/GX_VertexSet.h"

#include <algorithm>

namespace {

constexpr int kShapeBlockVersion = 2;
constexpr anMemoryType kShapeDataMemoryType = 15;

// A labelled count read from the block; a negative one, or one above `maximum`, is bad data.
int SerialiseCount(pkSerialiser& s, const char* label, int& value, int maximum, const char* check) {
  s.TextFormatting(label);
  // The offset is taken before the value is read, so an error points at the value itself.
  const long offset = s.Tell();
  s.Serialise(value);
  s.TextNewLine();
  if (s.Input() && (value < 0 || value > maximum)) qorFatalBadData(s.FileName().c_str(), offset, check);
  return value;
}

}  // namespace

const qorString& anAnimationShape::TypeName() {
  static const qorString name = "anAnimationShape";
  return name;
}

anAnimationShape::~anAnimationShape() {
  ReleaseVertexSets();
}

void anAnimationShape::ReleaseVertexSets() {
  for (gxVertexSet* set : vertexSets) {
    if (set != nullptr) set->Release();
  }
  // Emptying the list keeps a later call, such as the destructor's, from releasing the same sets
  // twice.
  vertexSets.clear();
}

void anAnimationShape::SetShapes(int meshVertexCount, const std::vector<gxVertexSet*>& sets,
                                 const std::vector<int>& mapping) {
  ReleaseVertexSets();
  vertexCount = meshVertexCount;
  vertexSets = sets;
  for (gxVertexSet* set : vertexSets) {
    if (set != nullptr) set->AddReference();
  }
  // The counts are stored beside the vectors and must match their sizes, since ApplyToNode clamps
  // by shapeCount and SerialiseData writes both counts.
  vertexSetCount = static_cast<int>(vertexSets.size());
  shapeMappingArray = mapping;
  shapeCount = static_cast<int>(shapeMappingArray.size());
}

void anAnimationShape::ApplyToNode(anStreamChannelInstance* instance, float time, float weight) {
  anAnimationActorNodeData* node = instance->nodeData;
  if (spline == nullptr || node == nullptr || shapeCount <= 0) return;
  // The unchecked cast relies on TestAndBuildInstance having bound only nodes whose scene node is
  // a gxMeshVertexBlend.
  auto* mesh = static_cast<gxMeshVertexBlend*>(node->sceneNode);
  float x = 0.0f;
  Evaluate(*spline, instance, x, time);
  // Positions outside the mapping show its first or last entry.
  const float last = static_cast<float>(shapeCount - 1);
  // Written this way round, the comparison also turns NaN into 0, so the conversion to int gets a
  // value within the mapping.
  x = x > 0.0f ? std::min(x, last) : 0.0f;
  // A position of 2.25 gives entries 2 and 3 with f = 0.25, so their sets get 0.75 and 0.25 of the
  // weight. At the last entry j equals i and a single set is used.
  const int i = static_cast<int>(x);
  const float f = x - static_cast<float>(i);
  const int j = std::min(i + 1, shapeCount - 1);
  const int a = shapeMappingArray[static_cast<std::size_t>(i)];
  const int b = shapeMappingArray[static_cast<std::size_t>(j)];
  // Only the first shape channel applied since the last reset clears the mesh; a later one would
  // otherwise wipe out the blends before it.
  if (!(node->flags & anAnimationActorNodeData::kFlagVertexBlendsThisFrame)) mesh->ClearVertexBlends();
  // Two entries naming the same set make one blend at the full weight instead of two that share
  // it.
  if (a == b) {
    if (a >= 0) mesh->AddVertexBlend(vertexSets[static_cast<std::size_t>(a)], weight);
  } else {
    if (a >= 0) mesh->AddVertexBlend(vertexSets[static_cast<std::size_t>(a)], (1.0f - f) * weight);
    if (b >= 0) mesh->AddVertexBlend(vertexSets[static_cast<std::size_t>(b)], f * weight);
  }
  // The flag is set even when both entries are negative and nothing was added, so the next channel
  // does not clear again.
  node->flags |= anAnimationActorNodeData::kFlagVertexBlendsThisFrame;
}

void anAnimationShape::ResetNode(anStreamChannelInstance* instance) {
  anAnimationActorNodeData* node = instance->nodeData;
  if (node == nullptr) return;
  // The first reset of a frame clears what the last frame's channels added, so that a frame's blends are
  // exactly those of the shape channels applied in it.
  if (node->flags & anAnimationActorNodeData::kFlagVertexBlendsThisFrame) {
    static_cast<gxMeshVertexBlend*>(node->sceneNode)->ClearVertexBlends();
    node->flags &= static_cast<std::uint16_t>(~anAnimationActorNodeData::kFlagVertexBlendsThisFrame);
    node->flags |= anAnimationActorNodeData::kFlagVertexBlendsLastFrame;
  } else {
    // No shape channel was applied since the previous reset, so there is nothing to clear and only
    // the older mark is dropped.
    node->flags &= static_cast<std::uint16_t>(~anAnimationActorNodeData::kFlagVertexBlendsLastFrame);
  }
}

void anAnimationShape::TransformCoordinates(const mlTransform& transform) {
  for (gxVertexSet* set : vertexSets) {
    if (set != nullptr) set->Transform(transform);
  }
}

anMemoryCost anAnimationShape::GetMemorySize() const {
  anMemoryCost cost = GetSplineMemorySize(static_cast<int>(sizeof(*this)));
  cost.AddCost(kShapeDataMemoryType, vertexSetCount * static_cast<int>(sizeof(gxVertexSet*)));
  for (const gxVertexSet* set : vertexSets) {
    if (set != nullptr) cost.AddCost(kShapeDataMemoryType, static_cast<int>(sizeof(*set)));
  }
  cost.AddCost(kShapeDataMemoryType, vertexCount * static_cast<int>(sizeof(float) * 3));
  cost.AddCost(kShapeDataMemoryType, shapeCount * static_cast<int>(sizeof(int)));
  return cost;
}

void anAnimationShape::CloneData(anAnimationChannel* target) const {
  anAnimationSplineChannel<float>::CloneData(target);
  auto* copy = static_cast<anAnimationShape*>(target);
  std::vector<gxVertexSet*> sets;
  // Null entries are copied as null, so the mapping's indices still name the same sets in the
  // copy.
  for (const gxVertexSet* set : vertexSets) sets.push_back(set != nullptr ? set->Clone() : nullptr);
  copy->SetShapes(vertexCount, sets, shapeMappingArray);
}

bool anAnimationShape::TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                                            anAnimationActor* actor) {
  if (nodeData == nullptr || nodeData->neutral == nullptr || !(nodeData->GetName() == GetName())) return false;
  // Instanced actors have no scene nodes of their own: nothing to blend.
  auto* mesh = dynamic_cast<gxMeshVertexBlend*>(nodeData->sceneNode);
  // The vertex counts must agree because the stored sets are blended with the mesh vertex by
  // vertex.
  if (mesh == nullptr || mesh->GetVertexSet() == nullptr || mesh->GetVertexSet()->GetVertexCount() != vertexCount)
    return false;
  // The base binding is built only after the mesh has passed, so a refused node gets neither an
  // instance nor the flag.
  if (!anAnimationChannel::TestAndBuildInstance(instance, nodeData, actor)) return false;
  nodeData->flags |= anAnimationActorNodeData::kFlagShapeAnimated;
  return true;
}

// Two layouts are handled. Version 2 puts the spline first and has one vertex set per key, while
// the others store both counts, the sets, an explicit mapping and the spline last.
void anAnimationShape::SerialiseData(pkSerialiser& s, int version) {
  const bool reading = s.Input();
  if (reading) ReleaseVertexSets();
  if (version == kShapeBlockVersion) {
    SerialiseSpline(s, spline);
    anValuesFollowBlock(s);
    const int keys = spline != nullptr ? spline->GetKeyFrameCount() : 0;
    if (reading) {
      vertexSetCount = shapeCount = keys;
      shapeMappingArray.resize(static_cast<std::size_t>(keys));
      // Version 2 stores no mapping, so each key gets its own set: three keys give the mapping 0,
      // 1, 2.
      for (int i = 0; i < keys; ++i) shapeMappingArray[static_cast<std::size_t>(i)] = i;
    }
    SerialiseCount(s, "shapeVertexCount\t", vertexCount, 0x7FFFFFFF, "shapeVertexCount is negative");
  } else {
    SerialiseCount(s, "vertexCount\t", vertexCount, 0x7FFFFFFF, "vertexCount is negative");
    SerialiseCount(s, "vertexSetCount\t", vertexSetCount, kMaximumVertexSetCount, "vertexSetCount out of range");
  }
  if (reading) vertexSets.assign(static_cast<std::size_t>(vertexSetCount), nullptr);
  for (gxVertexSet*& set : vertexSets) {
    const int before = s.Tell();
    gxVertexSetSerialise(&set, s);
    // An entry that read nothing leaves the position unchanged, and then there is no block for
    // values to follow.
    if (reading && s.Tell() != before) anValuesFollowBlock(s);
    // This reference is the one ReleaseVertexSets drops later.
    if (reading && set != nullptr) set->AddReference();
  }
  if (version == kShapeBlockVersion) return;
  SerialiseCount(s, "shapeCount\t", shapeCount, kMaximumShapeCount, "shapeCount out of range");
  if (reading) shapeMappingArray.assign(static_cast<std::size_t>(shapeCount), -1);
  s.TextFormatting("shapeMappingArray\t");
  for (int& entry : shapeMappingArray) {
    const long offset = s.Tell();
    if (reading && s.BlockEnded()) qorFatalBadData(s.FileName().c_str(), offset, "shapeMappingArray is short");
    s.Serialise(entry);
    // ApplyToNode indexes vertexSets with these entries unchecked, so one past the end must stop
    // here; negative entries pass as "none".
    if (reading && entry >= vertexSetCount)
      qorFatalBadData(s.FileName().c_str(), offset, "shapeMappingArray entry beyond vertexSetCount");
  }
  s.TextNewLine();
  SerialiseSpline(s, spline);
}
