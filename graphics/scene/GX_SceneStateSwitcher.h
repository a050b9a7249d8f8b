// A partition that brackets the drawing of its subtree with state changes: it is queued before and after
// its subtree, and its Render calls PreRenderTree the first time and PostRenderTree the second.
#pragma once
#include "graphics/scene/GX_ScenePartition.h"

class gxSceneStateSwitcher : public gxScenePartition {
 public:
  // Renderable, render count -1.
  gxSceneStateSwitcher();
  ~gxSceneStateSwitcher() override;

  // The node's cull, then a second entry in the same display list with the parent's matrix.
  void Cull() override;
  void Render() override;

  virtual void PreRenderTree() {}
  virtual void PostRenderTree() {}
  virtual void PreTreeCullCount() {}
  virtual void PostTreeCullCount() {}

  void ResetRenderCount() { m_renderCount = 0; }
  int GetRenderCount() const { return m_renderCount; }

  // Clip flags of the second entry: every plane.
  static constexpr unsigned int kSecondEntryClipFlags = 0x3F;

 private:
  int m_renderCount = -1;
};
