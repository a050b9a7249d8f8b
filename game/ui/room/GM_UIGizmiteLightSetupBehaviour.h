// The lighting of the companion-robot model on the console's plinth: a fixed studio set-up whose scene
// light, from the camera's side, brightens with the model's idle animation (s_LightFactor 0 to 1).
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

class gmUIGizmiteLightSetupBehaviour : public gxSceneNodeRenderBehaviour {
 public:
  static float s_LightFactor;
  static gxColor m_BackLight;

  void PreRender() override;
  void PostRender() override;
  gxSceneNodeBehaviour* Clone() const override { return new gmUIGizmiteLightSetupBehaviour; }
};
