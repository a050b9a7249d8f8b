/*
 * Copies the translation row of the scene walk's top matrix into the current mesh record once its
 * mesh is found visible; gmDDE_MeshRenderBehaviour::FindRecord later matches a draw to its record
 * by the first three values.
 */
#include "game/effects/worldplaced/GM_DDE_MeshCullBehaviour_Simple.h"

#include "game/effects/datadriven/GM_DDE_MeshData.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

gxSceneNodeCullBehaviour::CullResult gmDDE_MeshCullBehaviour_Simple::PostCull(CullResult result) {
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  if (result == kCullVisible && current != nullptr && walk != nullptr) {
    const mlMatrix3x4& m = walk->GetTopMatrix();
    current->cameraTranslation[0] = m.row3.x;
    current->cameraTranslation[1] = m.row3.y;
    current->cameraTranslation[2] = m.row3.z;
    current->cameraTranslation[3] = m.row3.spare;
  }
  return kCullNoChange;
}
