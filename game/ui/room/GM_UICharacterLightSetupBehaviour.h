// The front end's studio lighting: attached as a render behaviour to the robot characters' nodes, it sets
// the game shaders' lighting to one fixed set-up just before the node draws, so that the characters look the
// same in whatever scene they are shown. The front end's scene environment, where one is set, takes a light
// from straight above while the node draws, and its own light back after it.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

class gxSceneEnvironment;

class gmUICharacterLightSetupBehaviour : public gxSceneNodeRenderBehaviour {
 public:
  static gxColor m_BackLight;

  void PreRender() override;
  void PostRender() override;
  gxSceneNodeBehaviour* Clone() const override;

  // The front end's scene environment (null: none).
  static void SetEnvironment(gxSceneEnvironment* environment);
  static gxSceneEnvironment* GetEnvironment() { return s_environment; }
  // The environment's light for the node about to draw, its own light kept; and that light given back once
  // the node has drawn, so that the rest of the scene is lit as before. Both do nothing without an environment.
  static void LightEnvironment(const mlVector3D& direction, const gxColor& colour, float ambientScale,
                               float lightScale);
  static void RestoreEnvironment();

 private:
  static gxSceneEnvironment* s_environment;
};
