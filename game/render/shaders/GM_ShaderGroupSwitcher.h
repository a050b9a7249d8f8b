// A scene partition that loads a game shader group before its subtree is drawn and leaves it loaded.
#pragma once
#include "game/render/shaders/GM_ShaderGroup.h"
#include "graphics/scene/GX_SceneStateSwitcher.h"

class gmShaderGroupSwitcher : public gxSceneStateSwitcher {
 public:
  // Named after the group; a group outside 0 to 12 is fatal.
  gmShaderGroupSwitcher(gmShaderGroup group, int displayList);
  ~gmShaderGroupSwitcher() override;

  void PreRenderTree() override;
  void PostRenderTree() override;

  gmShaderGroup GetShaderGroup() const { return m_group; }

 private:
  gmShaderGroup m_group;
};
