/*
 * Adds the node to its display list under the walk's current top matrix, then culls its children
 * without pushing a matrix, each step depending on its own flag.
 */
#include "game/render/scenes/GM_UncullableNodeNoTransform.h"

#include "graphics/scene/GX_DisplayList.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

void gmUncullableNodeNoTransform::Cull() {
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  if (walk == nullptr) return;
  if (GetFlags() & c_drawFlag) {
    if (gxDisplayList* list = walk->GetDisplayList(GetDisplayListIndex())) list->Add(*this, walk->GetTopMatrix(), 0);
  }
  if (GetFlags() & c_childrenFlag) {
    for (gxSceneNode* child = GetFirstChild(); child != nullptr; child = GetNextChild(child)) child->Cull();
  }
}
