// Brackets the drawing of a Gizmite's disk with its texture palette: everything below the switcher draws with
// the render-state block of the palette's index, and the index goes back to 0 after it.
#pragma once
#include "graphics/scene/GX_SceneStateSwitcher.h"

class gmPickupPaletteStateSwitcher : public gxSceneStateSwitcher {
 public:
  static constexpr int c_displayList = 10;

  explicit gmPickupPaletteStateSwitcher(int paletteIndex);
  ~gmPickupPaletteStateSwitcher() override;

  void PreRenderTree() override;
  void PostRenderTree() override;
  int GetPaletteIndex() const { return m_paletteIndex; }

 private:
  int m_paletteIndex;
};
