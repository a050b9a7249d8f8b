// The cull behaviour of an instance node: when the instance is visible, its prototype's subtree is culled
// under the instance's matrix in its place, and the instance itself is never queued.
#pragma once
#include "graphics/scene/GX_SceneNodeCullBehaviour.h"

class gxSceneNodePrototype;

class gxSceneNodeInstanceCullBehaviour : public gxSceneNodeCullBehaviour {
 public:
  // The prototype is not counted.
  explicit gxSceneNodeInstanceCullBehaviour(gxSceneNodePrototype* prototype) : m_prototype(prototype) {}
  ~gxSceneNodeInstanceCullBehaviour() override;

  // Visible: the prototype's root is culled (a prototype met again inside itself is fatal). Prune stays
  // prune; anything else becomes hidden.
  CullResult PostCull(CullResult result) override;

  gxSceneNodePrototype* GetPrototype() const { return m_prototype; }

 private:
  gxSceneNodePrototype* m_prototype;
};
