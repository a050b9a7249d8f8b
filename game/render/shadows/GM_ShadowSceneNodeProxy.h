// The shadow scene's stand-in for the character being drawn into a shadow: it culls that actor.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class anAnimationActor;

class gmShadowSceneNodeProxy : public gxSceneNode {
 public:
  void Cull() override;
  anAnimationActor* actor = nullptr;
};
