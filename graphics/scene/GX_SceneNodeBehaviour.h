// Base of the behaviours a scene node can carry around its culling and drawing. A behaviour bound to a node
// has that node as owner and is destroyed with it; a shared one has no owner.
#pragma once
#include "graphics/scene/GX_HeapObject.h"

class gxSceneNode;

enum gxSceneNodeBehaviourUsage : int {
  kBehaviourBound = 0,
  kBehaviourShared = 1,
};

class gxSceneNodeBehaviour : public gxHeapObject {
 public:
  ~gxSceneNodeBehaviour() override;
  // A copy for a cloned node; the base has none.
  virtual gxSceneNodeBehaviour* Clone() const;
  virtual void Attach(gxSceneNode* owner);

  gxSceneNode* GetOwner() const { return m_owner; }

 private:
  gxSceneNode* m_owner = nullptr;
};
