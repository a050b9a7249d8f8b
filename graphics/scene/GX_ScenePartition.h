// A structural node that groups children; it adds nothing to the node.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gxScenePartition : public gxSceneNode {
 public:
  ~gxScenePartition() override;
  void Optimise(gxSceneOptimiserInfo& info) override;
};
