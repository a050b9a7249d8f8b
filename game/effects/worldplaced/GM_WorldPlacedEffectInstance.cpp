/*
 * Runs the effect of one placement and carries its results over to the meshes.
 * CreateDDEffectInstance builds one record per listed mesh and then the effect instance, whose
 * mesh components find their records through GetMeshData. When the placement is culled visible,
 * the owner writes the position and orientation and calls InstancePostCull, which links the
 * records for drawing and moves or turns the meshes.
 */
#include "game/effects/worldplaced/GM_WorldPlacedEffectInstance.h"

#include "foundation/maths/ML_Transform.h"
#include "game/effects/datadriven/GM_DDE_MeshData.h"
#include "game/effects/datadriven/GM_DDE_MeshList.h"
#include "game/effects/datadriven/GM_DDE_MeshProxy_SingleMesh.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/worldplaced/GM_DDE_MeshCullBehaviour_Simple.h"
#include "game/effects/worldplaced/GM_DDE_MeshRenderBehaviour.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectHandle.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectNode.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectNodeCullBehaviour.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneUtil.h"

gmWorldPlacedEffectInstance::~gmWorldPlacedEffectInstance() {
  // The mesh components' instances give their records back as the effect instance goes.
  delete m_effectInstance;
  m_effectInstance = nullptr;
  delete[] m_meshData;
  m_meshData = nullptr;
}

void gmWorldPlacedEffectInstance::CreateDDEffectInstance() {
  const gmDataDrivenEffectHandle* handle = m_owner->GetEffect()->GetDDEffect();
  if (handle == nullptr) return;
  // The records first: the mesh components look theirs up from their first update on.
  if (const gmDataDrivenEffect* effect = handle->GetEffect()) {
    const gmDDE_MeshList* meshes = effect->GetSubSurfacesList();
    if (meshes != nullptr && meshes->GetCount() > 0) {
      m_meshDataCount = meshes->GetCount();
      m_meshData = new gmDDE_MeshData[static_cast<std::size_t>(m_meshDataCount)];
      // The array keeps one entry per list position even where the proxy is not a single mesh;
      // such an entry has no node set here, and InstancePostCull skips entries whose node is null.
      for (int i = 0; i < m_meshDataCount; ++i)
        if (auto* proxy = dynamic_cast<gmDDE_MeshProxy_SingleMesh*>(meshes->Get(i))) m_meshData[i].node = proxy->GetSceneNode();
    }
  }
  // The global source is set only for the duration of the creation call, so an effect instance
  // created elsewhere does not pick up these records.
  g_DDE_CurrentMeshDataSource = static_cast<gmDDE_MeshDataSource*>(this);
  m_effectInstance = handle->CreateInstance_Internal(m_block, nullptr);
  g_DDE_CurrentMeshDataSource = nullptr;
  if (m_effectInstance == nullptr) return;
  // The pointers come from the parameter block passed to the creation call, so they can be written
  // only after it; PostCull of the owner replaces these starting values.
  if (mlVector3D* position = GetPosition()) *position = mlVector3D(0.0f, 0.0f, 0.0f);
  if (mlQuaternion* orientation = GetOrientation()) *orientation = mlQuaternionIdentity;
}

void gmWorldPlacedEffectInstance::StartEffect() {
  if (m_effectInstance != nullptr) m_effectInstance->StartEffect();
}

gmDDE_MeshData* gmWorldPlacedEffectInstance::GetMeshData(gmDDE_MeshProxy* proxy) {
  auto* single = dynamic_cast<gmDDE_MeshProxy_SingleMesh*>(proxy);
  if (single == nullptr || single->GetSceneNode() == nullptr) return nullptr;
  // A linear search by scene node: if two records named the same node, the first would be
  // returned.
  for (int i = 0; i < m_meshDataCount; ++i)
    if (m_meshData[i].node == single->GetSceneNode()) return &m_meshData[i];
  return nullptr;
}

void gmWorldPlacedEffectInstance::InstancePostCull() {
  for (int i = 0; i < m_meshDataCount; ++i) {
    gmDDE_MeshData& entry = m_meshData[i];
    gxSceneNode* mesh = entry.node;
    if (mesh == nullptr) continue;
    gmDDE_MeshCullBehaviour_Simple* cull = gmWorldPlacedEffectNodeCullBehaviour::MeshCullOf(mesh);
    auto* render = dynamic_cast<gmDDE_MeshRenderBehaviour*>(mesh->GetRenderBehaviour());
    // A record is linked for drawing only if it changes the texture or colour; otherwise the draw
    // finds no record and PreRender loads neutral values.
    if (entry.textureOffsetEnabled || entry.colourTransformEnabled) {
      if (render != nullptr) render->Link(&entry);
      if (cull != nullptr) cull->current = &entry;
    } else if (cull != nullptr) {
      // The mesh's cull behaviour outlives this frame, so a record left over from an earlier cull
      // must be cleared or it would still receive the camera translation.
      cull->current = nullptr;
    }
    // The transform goes first because the camera-facing step measures the mesh from where it now
    // stands. With both enabled, the position comes from the record and the orientation from the
    // camera.
    if (entry.transformEnabled) {
      mesh->SetPosition(entry.position);
      mesh->SetOrientation(entry.orientation);
    }
    if (entry.faceCamera) {
      mlTransform relative;
      gxSceneUtil::BuildTransform(relative, mesh, m_owner->GetSceneNode());
      mlVector3D p = relative.GetTranslation();
      if (const mlVector3D* world = GetPosition()) p = p + *world;
      // With no view, camera or camera transform the target stays at the origin, and the mesh
      // turns towards that point.
      mlVector3D c(0.0f, 0.0f, 0.0f);
      const gmViewManager* views = gmViewManager::GetInstance();
      const gmView* view = views != nullptr ? views->GetView(0) : nullptr;
      const gxSceneNode* camera = view != nullptr ? view->GetCamera() : nullptr;
      if (camera != nullptr && camera->GetLocalToParentTransform() != nullptr)
        c = camera->GetLocalToParentTransform()->GetTranslation();
      // The direction runs from mesh to camera: a camera at (0, 2, 5) and a mesh at (0, 2, 0) give
      // (0, 0, 5). The result also overwrites the orientation in the record.
      entry.orientation = mlLookAtConstrainedToYThenZ(c - p);
      mesh->SetOrientation(entry.orientation);
    }
  }
}
