// The node the level's sky hangs under: culled only while the outside is visible (or without cells).
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gmSkyContainer : public gxSceneNode {
 public:
  gmSkyContainer();
  void Cull() override;
};
