// A behaviour consulted by a node's culling: before the frustum tests and after them, each may keep,
// force or cancel the result.
#pragma once
#include "graphics/scene/GX_SceneNodeBehaviour.h"

class gxSceneNodeCullBehaviour : public gxSceneNodeBehaviour {
 public:
  enum CullResult : int {
    kCullNoChange = 0,
    kCullVisible = 1,
    // Not queued; the children are still walked unless the tree volume was outside.
    kCullHidden = 2,
    // Neither queued nor walked.
    kCullPrune = 3,
  };

  virtual CullResult PreCull() { return kCullNoChange; }
  // Receives the result of the node-volume test.
  virtual CullResult PostCull(CullResult result) {
    (void)result;
    return kCullNoChange;
  }
};
