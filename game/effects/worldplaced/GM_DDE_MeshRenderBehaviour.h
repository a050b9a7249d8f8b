// The render behaviour of a mesh that effects drive. Each frame the placements that show the mesh link their
// records into its frame list while the scene is culled; each draw picks the record whose camera-space
// translation is the draw's own, loads its texture offset and colour transform for the shaders, puts the
// colour-transform shader block of the current group on the mesh (the one for its vertex format: a lit mesh
// carries normals where a pre-lit one carries colours, so its material colour is laid down before the
// transform) and sets its depth writes.
#pragma once
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

struct gmDDE_MeshData;

class gmDDE_MeshRenderBehaviour : public gxSceneNodeRenderBehaviour {
 public:
  static constexpr const char* c_shaderBlockName = "gmShaderName_TextureColorTransformPCT";
  static constexpr const char* c_shaderBlockNamePNT = "gmShaderName_ColorTransformPNT";

  gmDDE_MeshRenderBehaviour();
  ~gmDDE_MeshRenderBehaviour() override;
  gmDDE_MeshRenderBehaviour(const gmDDE_MeshRenderBehaviour&) = delete;
  gmDDE_MeshRenderBehaviour& operator=(const gmDDE_MeshRenderBehaviour&) = delete;

  void PreRender() override;
  void PostRender() override;

  // Both reset the list head.
  static void Startup() { ms_first = nullptr; }
  static void Shutdown() { ms_first = nullptr; }
  // Drops every behaviour's frame list (once a rendered frame, before culling).
  static void SceneCullStart();
  // The record this draw uses: the first of the frame list at the draw's camera-space translation, or null.
  gmDDE_MeshData* FindRecord() const;
  // Pushes the record at the head of the frame list.
  void Link(gmDDE_MeshData* record);

  gmDDE_MeshData* frameList = nullptr;
  gmDDE_MeshRenderBehaviour* nextBehaviour = nullptr;
  bool depthWrite = true;
  bool savedDepthWrite = true;

  static gmDDE_MeshRenderBehaviour* ms_first;
  static unsigned int s_shaderStaticScenePCT;
  static unsigned int s_shaderWorldEffectsPCT;
  static unsigned int s_shaderStaticScenePNT;
  static unsigned int s_shaderWorldEffectsPNT;
  static bool s_shadersFetched;
};
