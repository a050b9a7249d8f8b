// The render behaviour of an actor's node that draws the prototype's node in its place, with the drawing
// steps its channels listed this frame run around it.
#pragma once
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

class anAnimationChannel_RenderBehaviour;

class anAnimationNode_RenderBehaviourProxy : public gxSceneNodeRenderBehaviour {
 public:
  explicit anAnimationNode_RenderBehaviourProxy(gxSceneNode* prototypeNode) : m_prototypeNode(prototypeNode) {}

  // At the head of the list; a behaviour already listed stays where it is.
  void AddChannelBehaviour(anAnimationChannel_RenderBehaviour* behaviour);
  // Unlinks every behaviour.
  void RemoveChannelBehaviours();
  // Each listed behaviour's PreRender, then the prototype node draws.
  void PreRender() override;
  void PostRender() override;

  anAnimationChannel_RenderBehaviour* GetChannelBehaviours() const { return m_behaviours; }
  gxSceneNode* GetPrototypeNode() const { return m_prototypeNode; }

 private:
  anAnimationChannel_RenderBehaviour* m_behaviours = nullptr;
  gxSceneNode* m_prototypeNode;
};
