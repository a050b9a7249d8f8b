// The cull behaviour of a placement scene node: a visible cull places the node's instance under the current
// instance path and shows its effect; the node's own geometry is drawn only when the level had it visible.
#pragma once
#include "game/effects/worldplaced/GM_DDE_MeshCullBehaviour_Simple.h"
#include "graphics/scene/GX_SceneNodeCullBehaviour.h"

#include <memory>

class gmWorldPlacedEffectNode;

class gmWorldPlacedEffectNodeCullBehaviour : public gxSceneNodeCullBehaviour {
 public:
  explicit gmWorldPlacedEffectNodeCullBehaviour(gmWorldPlacedEffectNode* owner) : m_owner(owner) {}

  CullResult PostCull(CullResult result) override;
  gmWorldPlacedEffectNode* GetPlacementNode() const { return m_owner; }
  // A placement node that is itself a mesh keeps its mesh cull behaviour here, run after the placement's.
  void SetMeshCullBehaviour(gmDDE_MeshCullBehaviour_Simple* mesh) { m_mesh.reset(mesh); }
  gmDDE_MeshCullBehaviour_Simple* GetMeshCullBehaviour() const { return m_mesh.get(); }
  // The mesh cull behaviour of a node: its own, or the one its placement behaviour keeps.
  static gmDDE_MeshCullBehaviour_Simple* MeshCullOf(const gxSceneNode* node);

 private:
  gmWorldPlacedEffectNode* m_owner;
  std::unique_ptr<gmDDE_MeshCullBehaviour_Simple> m_mesh;
};
