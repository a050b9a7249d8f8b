/*
 * Runs the ordinary node cull unless a current cell manager has an outside cell and reports it not
 * visible.
 */
#include "game/render/scenes/GM_SkyContainer.h"

#include "graphics/scene/GX_CellManager.h"

gmSkyContainer::gmSkyContainer() {
  SetName("SkyContainer");
  SetFlags(GetFlags() | 2u);
}

void gmSkyContainer::Cull() {
  if (gxCellManager* cells = gxCellManager::GetCurrentInstance()) {
    gxCell* outside = cells->GetOutsideCell();
    if (outside && !cells->IsVisible(outside)) return;
  }
  gxSceneNode::Cull();
}
