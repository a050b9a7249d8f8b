// Loads the front end's shader group before its node draws (the heroes' actors).
#pragma once
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

class gmUIShaderGroupLoader : public gxSceneNodeRenderBehaviour {
 public:
  void PreRender() override;
  gxSceneNodeBehaviour* Clone() const override { return new gmUIShaderGroupLoader; }
};
