// Up to four render behaviours on one node, called in the order they were added.
#pragma once
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

class gxSceneNodeRenderBehaviourGroup : public gxSceneNodeRenderBehaviour {
 public:
  static constexpr int kCapacity = 4;

  // Destroys the members owned by the group's owner and leaves the others.
  ~gxSceneNodeRenderBehaviourGroup() override;
  void PreRender() override;
  void PostRender() override;

  // A fifth member is fatal.
  void Add(gxSceneNodeRenderBehaviour* behaviour);
  int GetCount() const { return m_count; }
  gxSceneNodeRenderBehaviour* GetMember(int index) const {
    return index >= 0 && index < m_count ? m_members[index] : nullptr;
  }

 private:
  int m_count = 0;
  gxSceneNodeRenderBehaviour* m_members[kCapacity] = {};
};
