/*
 * Connects a scene node's mesh to data-driven effects. Create gives the node the behaviours that
 * PreCull later points at this mesh's data, and CreateEffect makes an instance that takes its
 * position and orientation from the caller's block.
 */
#include "game/world/GM_IncidentalSwitchMesh.h"

#include "game/effects/datadriven/GM_DDE_MeshDataSource.h"
#include "game/effects/datadriven/GM_DDE_MeshList.h"
#include "game/effects/datadriven/GM_DDE_MeshProxy_NameOnly.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/worldplaced/GM_DDE_MeshCullBehaviour_Simple.h"
#include "game/effects/worldplaced/GM_DDE_MeshRenderBehaviour.h"
#include "graphics/scene/GX_SceneNode.h"

#include <memory>

// The build stops here if EffectBlock and the description used with it below no longer match.
static_assert(gmBlockMatches<gmIncidentalSwitchMesh::EffectBlock>(s_PositionOrientationEffectParametersDescription));

void gmIncidentalSwitchMesh::Create(gxSceneNode* node) {
  meshData = gmDDE_MeshData{};
  meshData.node = node;
  if (node == nullptr) return;
  // A behaviour the node already has is kept, so PreCull has to check the type before using it.
  if (node->GetRenderBehaviour() == nullptr) node->SetRenderBehaviour(new gmDDE_MeshRenderBehaviour, kBehaviourBound);
  if (node->GetCullBehaviour() == nullptr) node->SetCullBehaviour(new gmDDE_MeshCullBehaviour_Simple, kBehaviourBound);
}

gmDataDrivenEffectInstance* gmIncidentalSwitchMesh::CreateEffect(const qorString& name, EffectBlock& block,
                                                                 gmDDE_MeshDataSource* source, bool withMesh) {
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  if (name.empty() || archive == nullptr) return nullptr;
  // The global source is set only while the effect is found, built and instanced. The early return
  // above comes before it is set, and the single way out below clears it.
  g_DDE_CurrentMeshDataSource = source;
  const gmDataDrivenEffectHandle* handle = archive->FindEffect(name.c_str());
  // The mesh list is built only when the archive does not already hold a usable effect of this
  // name. Without withMesh the archive gets a null list.
  if (handle == nullptr || handle->GetEffect() == nullptr) {
    gmDDE_MeshList* meshes = nullptr;
    if (withMesh) {
      meshes = new gmDDE_MeshList;
      meshes->Add(std::make_unique<gmDDE_MeshProxy_NameOnly>(c_meshName));
    }
    handle = archive->GetEffect(name.c_str(), s_PositionOrientationEffectParametersDescription, true, meshes);
  }
  gmDataDrivenEffectInstance* instance =
      handle != nullptr && handle->GetEffect() != nullptr
          ? new gmDataDrivenEffectInstance(handle, block, s_PositionOrientationEffectParametersDescription)
          : nullptr;
  g_DDE_CurrentMeshDataSource = nullptr;
  return instance;
}

void gmIncidentalSwitchMesh::PreCull() {
  gxSceneNode* node = meshData.node;
  if (node == nullptr) return;
  // A behaviour of another type fails the cast and is left alone.
  if (auto* cull = dynamic_cast<gmDDE_MeshCullBehaviour_Simple*>(node->GetCullBehaviour())) cull->current = &meshData;
  if (auto* render = dynamic_cast<gmDDE_MeshRenderBehaviour*>(node->GetRenderBehaviour())) render->Link(&meshData);
}
