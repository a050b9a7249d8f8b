/*
 * Fetches the archive's effect for a placed name and offers it the mesh surfaces of the placement
 * when there is exactly one. AddNode must have been called for the placements first, because the
 * node count at that moment decides whether a mesh list is built.
 */
#include "game/effects/worldplaced/GM_WorldPlacedEffect.h"

#include "game/effects/datadriven/GM_DDE_MeshList.h"
#include "game/effects/datadriven/GM_DDE_MeshProxy_SingleMesh.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectNode.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffects.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <memory>

void gmWorldPlacedEffect::CreateDDEffect() {
  // A call that found no archive leaves the handle null, so a later call can still fetch it.
  if (m_effectHandle != nullptr) return;
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  if (archive == nullptr) return;
  std::unique_ptr<gmDDE_MeshList> meshes;
  if (m_nodeCount == 1 && m_lastNode != nullptr) {
    gxSceneNode* root = m_lastNode->GetSceneNode();
    meshes = std::make_unique<gmDDE_MeshList>();
    for (gxSceneNode* node = root; node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(root, node, false))
      if (node->GetFlags() & gxSceneNode::kNodeMeshSurface)
        meshes->Add(std::make_unique<gmDDE_MeshProxy_SingleMesh>(node));
    if (meshes->GetCount() == 0) meshes.reset();
  }
  // A new effect takes the list (and frees it with itself, loaded or not); one loaded already keeps its own.
  const gmDataDrivenEffectHandle* loaded = archive->FindEffect(m_name);
  const bool taken = loaded == nullptr || loaded->GetEffect() == nullptr;
  m_effectHandle = archive->GetEffect(m_name, gmWorldPlacedEffects::s_worldPlacedEffectParametersDescription, true,
                                      taken ? meshes.get() : nullptr);
  // Ownership is given up only when the archive was passed the list; otherwise the unique_ptr
  // frees it here.
  if (taken) meshes.release();
}
