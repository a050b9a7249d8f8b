// A mesh surface that adds up to four weighted vertex sets (morph targets) to an untouched copy of its own
// vertex set, recomputing its positions only when the list of blends changes, and that can shift and scale
// its first texture coordinates. Drawn the slow immediate way. Class name "MeshVertexBlend".
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNodeFactory.h"

class gxMeshVertexBlend : public gxMeshSurface {
 public:
  static constexpr int kMaximumBlendCount = 4;

  gxMeshVertexBlend();
  // Releases the base copy.
  ~gxMeshVertexBlend() override;

  // Refreshes the base copy when the vertex count changed, applies a changed texture offset or scale, and
  // recomputes the positions when the blends changed; then draws.
  void Render() override;
  // Keeps what the slow drawing needs, then the mesh surface's own optimisation.
  void Optimise(gxSceneOptimiserInfo& info) override;
  // The mesh surface's data; reading makes a new base copy of the vertex set read.
  void SerialiseData(pkSerialiser& s) override;
  // The copy gets a vertex set of its own (never the source's), no blends and a base copy of its set.
  void CloneData(gxSceneNode& target) const override;

  // Ignored with four blends already or a weight of 0.
  void AddVertexBlend(gxVertexSet* vertexSet, float weight);
  void ClearVertexBlends();
  int GetVertexBlendCount() const { return m_blendCount; }
  bool HasChanged() const { return m_changed; }
  const gxVertexSet* GetBaseCopy() const { return m_baseCopy; }
  // Stage-0 coordinates become scale x (unshifted - offset); (0, 0) and (1, 1) leave them as loaded.
  void SetTextureOffset(const mlVector2D& offset) { m_textureOffset = offset; }
  void SetTextureScale(const mlVector2D& scale) { m_textureScale = scale; }

  // Sets what a mesh drawn through the slow immediate path must keep through optimisation: the vertex set
  // (mesh attribute 0x1), each element's surface (surface attribute 0x1), face set and geometry set
  // (element attributes 0x4 and 0x8).
  static void KeepForSoftwareDrawing(gxMeshSurface& mesh);

  void LinkMe() {}

 private:
  // A new clone of the vertex set as the base copy, one reference held.
  void ReplaceBaseCopy();
  void ApplyTextureTransform();
  void ApplyBlends();

  int m_blendCount = 0;
  gxVertexSet* m_blendSets[kMaximumBlendCount] = {};
  float m_blendWeights[kMaximumBlendCount] = {};
  gxVertexSet* m_baseCopy = nullptr;
  bool m_changed = false;
  mlVector2D m_textureOffset{0.0f, 0.0f};
  mlVector2D m_textureScale{1.0f, 1.0f};
  mlVector2D m_appliedTextureOffset{0.0f, 0.0f};
  mlVector2D m_appliedTextureScale{1.0f, 1.0f};
};

// The creator of blend meshes that the class's own registration names.
using gxMeshVertexBlendMaker = gxSceneNodeMakerTemplate<gxMeshVertexBlend>;
