// The scene node that the level's master effect group hangs under: it switches the effect groups' render
// state around their drawing.
// Stand-in: it switches nothing yet; its children draw as under any node.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gmMasterEffectGroupSwitcher : public gxSceneNode {
 public:
  gmMasterEffectGroupSwitcher();
};
