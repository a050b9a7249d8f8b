// The render behaviour of the effect groups of levels, incidental objects, pickups and craters: no depth
// writes while the node draws.
#pragma once
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

class gxSceneNode;

class gmPreciseColorBlendAndDepthWriteClearBehaviour : public gxSceneNodeRenderBehaviour {
 public:
  // The node and every effect group below it get a new behaviour of this kind (replacing theirs).
  static void ApplyToEffectGroups(gxSceneNode& node);

  // Regulated depth write off.
  void PreRender() override;
  // Regulated depth write back to its regulated setting.
  void PostRender() override;
  gxSceneNodeBehaviour* Clone() const override { return new gmPreciseColorBlendAndDepthWriteClearBehaviour; }
};
