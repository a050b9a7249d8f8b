// The scene node that the level's effect groups hang under: depth writes and state-block mode are off
// while its subtree draws.
#pragma once
#include "graphics/scene/GX_SceneStateSwitcher.h"

class gmMasterEffectGroupSwitcher : public gxSceneStateSwitcher {
 public:
  gmMasterEffectGroupSwitcher();

  // Regulated depth write off; the device's state-block mode saved and set to 0.
  void PreRenderTree() override;
  // State-block mode back; depth write back to its regulated setting.
  void PostRenderTree() override;

  int GetSavedStateBlockMode() const { return m_savedStateBlockMode; }

 private:
  int m_savedStateBlockMode = 0;
};
