// Told when each instance node's culling starts and ends; the game's world-placed effects install one while
// they run.
#pragma once

class gxSceneNodeInstance;

class gxSceneNodeInstanceCullNotify {
 public:
  virtual ~gxSceneNodeInstanceCullNotify() = default;
  virtual void CullStart(gxSceneNodeInstance* instance) = 0;
  virtual void CullEnd(gxSceneNodeInstance* instance) = 0;
};

// The notify in use, or null.
extern gxSceneNodeInstanceCullNotify* g_gxSceneNodeInstanceCullNotify;
