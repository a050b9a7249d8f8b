// The render behaviour of effect groups found in models: no depth writes while the node draws.
#pragma once
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

class gmDepthWriteClearBehaviour : public gxSceneNodeRenderBehaviour {
 public:
  // Regulated depth write off.
  void PreRender() override;
  // Regulated depth write back to its regulated setting.
  void PostRender() override;
  gxSceneNodeBehaviour* Clone() const override { return new gmDepthWriteClearBehaviour; }
};
