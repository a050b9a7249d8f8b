// A state switcher that loads a texture group into its region around its subtree's drawing, in the lists the
// subtree reached, with the device in state-block mode meanwhile.
#pragma once
#include "graphics/scene/GX_SceneStateSwitcherNodeCounterAllDisplayList.h"

class gxTextureGroup;
class gxTextureGroupRegion;

// False: texture-group switchers leave their groups alone and only set the state-block mode.
extern bool g_gmEnableTextureGroups;

class gmTextureGroupSwitcher : public gxSceneStateSwitcherNodeCounterAllDisplayList {
 public:
  // Display-list index 29 until its owner moves it.
  gmTextureGroupSwitcher(gxTextureGroup* group, gxTextureGroupRegion* region);

  // The group loaded and locked (when enabled and both exist), then StateBlockMode 1.
  void PreRenderTree() override;
  // StateBlockMode 0, then the group unlocked and unloaded (when enabled and both exist).
  void PostRenderTree() override;

  gxTextureGroup* GetTextureGroup() const { return m_textureGroup; }
  gxTextureGroupRegion* GetTextureRegion() const { return m_textureRegion; }

 private:
  gxTextureGroup* m_textureGroup;
  gxTextureGroupRegion* m_textureRegion;
};
