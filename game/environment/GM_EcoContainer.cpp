/*
 * Switches everything below the container with the outside cell: a hidden cell clears the flag on
 * those nodes and skips the base cull, otherwise a current cell manager sets it again before the
 * base cull.
 */
#include "game/environment/GM_EcoContainer.h"

#include "graphics/scene/GX_CellManager.h"
#include "graphics/scene/GX_SceneUtil.h"

gmEcoContainer::gmEcoContainer() {
  SetFlags(GetFlags() | 0x2);
}

void gmEcoContainer::SetBelow(bool visible) {
  for (gxSceneNode* node = gxSceneUtil::GetNextInTreeTraversal(this, this, false); node != nullptr;
       node = gxSceneUtil::GetNextInTreeTraversal(this, node, false)) {
    node->SetFlags(visible ? node->GetFlags() | c_visibleFlag : node->GetFlags() & ~c_visibleFlag);
  }
}

void gmEcoContainer::Cull() {
  if (gxCellManager* cells = gxCellManager::GetCurrentInstance()) {
    const gxCell* outside = cells->GetOutsideCell();
    if (outside != nullptr && !cells->IsVisible(outside)) {
      SetBelow(false);
      return;
    }
    // Undoes an earlier hidden frame; also reached when there is no outside cell.
    SetBelow(true);
  }
  gxSceneNode::Cull();
}
