// Draws its node without writing depth: the room's text panels lie over other pieces.
#pragma once
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

class gmUIDepthWriteBehaviour : public gxSceneNodeRenderBehaviour {
 public:
  void PreRender() override;
  void PostRender() override;
  gxSceneNodeBehaviour* Clone() const override { return new gmUIDepthWriteBehaviour; }
};
