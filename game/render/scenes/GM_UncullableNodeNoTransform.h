// A scene node that is never frustum-culled and has no transform of its own: while drawn it goes to its
// display list, and while its children flag is set its children are culled.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gmUncullableNodeNoTransform : public gxSceneNode {
 public:
  static constexpr unsigned int c_drawFlag = 0x1;
  static constexpr unsigned int c_childrenFlag = 0x2;
  void Cull() override;
};
