// A scene node that turns depth writes back on for what is drawn after it: placed last below a subtree
// whose nodes may switch them off. Its only work is in Render.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gmReenableDepthWrite : public gxSceneNode {
 public:
  // The regulated render option it resets: depth writes.
  static constexpr int c_depthWriteOption = 1;

  // Resets regulated render option 1. The regulated render-state environment is not built yet, and nothing
  // switches depth writes off without it: the reset is noted in the game's call record.
  void Render() override;
};
