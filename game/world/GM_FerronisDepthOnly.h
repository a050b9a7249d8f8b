// A marker the tower manager culls around a destroyed tower's depth mask: the one with the depth flag turns
// colour writes off for what follows it in its display list, the one without turns them back on.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gmFerronisDepthOnly : public gxSceneNode {
 public:
  explicit gmFerronisDepthOnly(bool depthOnly);

  // Queued in its display list with the walk's current matrix.
  void Cull() override;
  // The frame buffer's write mask of both texture stages: nothing while depth only, everything otherwise.
  void Render() override;

  bool IsDepthOnly() const { return m_depthOnly; }

 private:
  bool m_depthOnly;
};
