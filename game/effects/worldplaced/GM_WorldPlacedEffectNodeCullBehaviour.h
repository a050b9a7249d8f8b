// The cull behaviour of a placement scene node: a visible cull places the node's instance under the current
// instance path and shows its effect; the node's own geometry is drawn only when the level had it visible.
#pragma once
#include "graphics/scene/GX_SceneNodeCullBehaviour.h"

class gmWorldPlacedEffectNode;

class gmWorldPlacedEffectNodeCullBehaviour : public gxSceneNodeCullBehaviour {
 public:
  explicit gmWorldPlacedEffectNodeCullBehaviour(gmWorldPlacedEffectNode* owner) : m_owner(owner) {}

  CullResult PostCull(CullResult result) override;
  gmWorldPlacedEffectNode* GetPlacementNode() const { return m_owner; }

 private:
  gmWorldPlacedEffectNode* m_owner;
};
