/*
 * Passes a placement node's cull result first to its placement and then to any mesh cull behaviour
 * kept beside it.
 */
#include "game/effects/worldplaced/GM_WorldPlacedEffectNodeCullBehaviour.h"

#include "game/effects/worldplaced/GM_WorldPlacedEffectNode.h"

#include "graphics/scene/GX_SceneNode.h"

gxSceneNodeCullBehaviour::CullResult gmWorldPlacedEffectNodeCullBehaviour::PostCull(CullResult result) {
  const auto placed = static_cast<CullResult>(m_owner->PostCull(result));
  // The mesh gets the cull's own result, not the placement's answer; the caller gets the
  // placement's, so a hidden placement stays hidden.
  if (m_mesh != nullptr) m_mesh->PostCull(result);
  return placed;
}

gmDDE_MeshCullBehaviour_Simple* gmWorldPlacedEffectNodeCullBehaviour::MeshCullOf(const gxSceneNode* node) {
  gxSceneNodeCullBehaviour* cull = node->GetCullBehaviour();
  if (auto* mesh = dynamic_cast<gmDDE_MeshCullBehaviour_Simple*>(cull)) return mesh;
  if (auto* placed = dynamic_cast<gmWorldPlacedEffectNodeCullBehaviour*>(cull)) return placed->GetMeshCullBehaviour();
  return nullptr;
}
