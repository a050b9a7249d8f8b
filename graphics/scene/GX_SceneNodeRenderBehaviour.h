// A behaviour the display lists call just before and just after a node draws.
#pragma once
#include "graphics/scene/GX_SceneNodeBehaviour.h"

class gxSceneNodeRenderBehaviour : public gxSceneNodeBehaviour {
 public:
  virtual void PreRender() {}
  virtual void PostRender() {}
};
