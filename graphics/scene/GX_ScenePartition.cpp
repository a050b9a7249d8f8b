/*
 * Hands Optimise on to gxSceneNode without a step of its own.
 */
#include "graphics/scene/GX_ScenePartition.h"

gxScenePartition::~gxScenePartition() = default;

void gxScenePartition::Optimise(gxSceneOptimiserInfo& info) {
  gxSceneNode::Optimise(info);
}
