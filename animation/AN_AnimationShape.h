// The channel that morphs a blended mesh between stored target shapes: the spline picks a position along a
// mapping of vertex sets, and the two sets either side of it are added as weighted vertex blends.
#pragma once
#include "animation/AN_AnimationSplineChannel.h"

#include <vector>

class gxVertexSet;

class anAnimationShape : public anAnimationSplineChannel<float> {
 public:
  // Larger counts in a block are bad data.
  static constexpr int kMaximumVertexSetCount = 4096;
  static constexpr int kMaximumShapeCount = 65536;

  static const qorString& TypeName();

  anAnimationShape() = default;
  // Drops the reference held on each vertex set.
  ~anAnimationShape() override;

  // Blends the sets either side of the spline's position, the position clamped into the mapping.
  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  // Clears the blends a shape channel added since the last reset.
  void ResetNode(anStreamChannelInstance* instance) override;
  void TransformCoordinates(const mlTransform& transform) override;
  anMemoryCost GetMemorySize() const override;
  const qorString& GetChannelType() const override { return TypeName(); }
  // Base data, counts, a clone of each vertex set, the mapping and the spline.
  void CloneData(anAnimationChannel* target) const override;
  AN_CHANNEL_BLOCK_OPERATIONS(anAnimationShape)
  // Binds to a node whose own scene node is a blended mesh of vertexCount vertices.
  bool TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                            anAnimationActor* actor) override;
  void SerialiseData(pkSerialiser& s, int version) override;

  int GetVertexCount() const { return vertexCount; }
  int GetVertexSetCount() const { return vertexSetCount; }
  int GetShapeCount() const { return shapeCount; }
  gxVertexSet* GetVertexSet(int index) const { return vertexSets[index]; }
  int GetShapeMapping(int index) const { return shapeMappingArray[index]; }
  // Takes one reference on each non-null set; entries are vertex-set indices or negative for none.
  void SetShapes(int meshVertexCount, const std::vector<gxVertexSet*>& sets, const std::vector<int>& mapping);

 private:
  void ReleaseVertexSets();

  int vertexCount = 0;
  int vertexSetCount = 0;
  std::vector<gxVertexSet*> vertexSets;
  int shapeCount = 0;
  std::vector<int> shapeMappingArray;
};
