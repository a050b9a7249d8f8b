// The render behaviour of effect groups that blend colour precisely and clear depth writes.
// Stand-in: applying it changes nothing yet.
#pragma once

class gxSceneNode;

class gmPreciseColorBlendAndDepthWriteClearBehaviour {
 public:
  static void ApplyToEffectGroups(gxSceneNode& node);
};
