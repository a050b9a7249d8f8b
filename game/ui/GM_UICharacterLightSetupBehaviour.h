// The front end's studio lighting: attached as a render behaviour to the robot characters' nodes, it sets
// the game shaders' lighting to one fixed set-up just before the node draws, so that the characters look the
// same in whatever scene they are shown. The front end's scene environment, where one is set, takes a light
// from straight above.
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

class gxSceneEnvironment;

class gmUICharacterLightSetupBehaviour : public gxSceneNodeRenderBehaviour {
 public:
  static gxColor m_BackLight;

  void PreRender() override;
  gxSceneNodeBehaviour* Clone() const override;

  // The front end's scene environment (null: none).
  static void SetEnvironment(gxSceneEnvironment* environment) { s_environment = environment; }
  static gxSceneEnvironment* GetEnvironment() { return s_environment; }

 private:
  static gxSceneEnvironment* s_environment;
};
