/*
 * Sets the shared active render-state block index to this palette before the subtree draws and to
 * 0 after it, whatever it was before, so the two hooks must run as a pair.
 */
#include "game/world/GM_PickupPaletteStateSwitcher.h"

#include "graphics/scene/GX_MeshElement.h"

gmPickupPaletteStateSwitcher::gmPickupPaletteStateSwitcher(int paletteIndex) : m_paletteIndex(paletteIndex) {
  SetFlags(GetFlags() | 0x1u | 0x2u);
  SetDisplayListIndex(c_displayList);
}

gmPickupPaletteStateSwitcher::~gmPickupPaletteStateSwitcher() = default;

void gmPickupPaletteStateSwitcher::PreRenderTree() {
  gxSceneStateSwitcher::PreRenderTree();
  gxMeshElement::s_activeRenderStateBlockIndex = m_paletteIndex;
}

void gmPickupPaletteStateSwitcher::PostRenderTree() {
  gxSceneStateSwitcher::PostRenderTree();
  gxMeshElement::s_activeRenderStateBlockIndex = 0;
}
