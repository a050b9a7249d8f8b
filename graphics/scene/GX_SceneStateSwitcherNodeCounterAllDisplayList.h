// A state switcher that counts, per display list, the nodes its subtree queued, and brackets only lists its
// subtree added something to.
#pragma once
#include "graphics/scene/GX_SceneStateSwitcher.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

class gxSceneStateSwitcherNodeCounterAllDisplayList : public gxSceneStateSwitcher {
 public:
  static constexpr int kCountCount = gxSceneTraversalInfo::kDisplayListCount;

  void Cull() override;
  // Nothing for the display list the current scene display is drawing when the subtree left it empty.
  void Render() override;
  void PreTreeCullCount() override;
  void PostTreeCullCount() override;

  // -1 until the first cull.
  int GetCount(int displayListIndex) const;

 private:
  int m_counts[kCountCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                               -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int m_countsInUse = kCountCount;
};
