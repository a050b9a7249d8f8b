/*
 * Runs a list of drawing steps before and after the prototype's node draws. The links live in the
 * steps themselves, so listing one allocates nothing, and a step can be in one proxy's list at a
 * time.
 */
#include "animation/AN_AnimationNode_RenderBehaviourProxy.h"

#include "animation/AN_AnimationChannel_RenderBehaviour.h"
#include "graphics/scene/GX_SceneNode.h"

void anAnimationNode_RenderBehaviourProxy::AddChannelBehaviour(anAnimationChannel_RenderBehaviour* behaviour) {
  // Pushing a listed behaviour again would link the list into a loop.
  for (anAnimationChannel_RenderBehaviour* b = m_behaviours; b != nullptr; b = b->next) {
    if (b == behaviour) return;
  }
  behaviour->next = m_behaviours;
  m_behaviours = behaviour;
}

void anAnimationNode_RenderBehaviourProxy::RemoveChannelBehaviours() {
  while (m_behaviours != nullptr) {
    anAnimationChannel_RenderBehaviour* b = m_behaviours;
    // The head moves on before the link is cleared, or the rest of the list would be lost. The
    // behaviours are not deleted.
    m_behaviours = b->next;
    b->next = nullptr;
  }
}

void anAnimationNode_RenderBehaviourProxy::PreRender() {
  for (anAnimationChannel_RenderBehaviour* b = m_behaviours; b != nullptr; b = b->next) b->PreRender(m_prototypeNode);
  if (m_prototypeNode != nullptr) m_prototypeNode->Render();
}

void anAnimationNode_RenderBehaviourProxy::PostRender() {
  for (anAnimationChannel_RenderBehaviour* b = m_behaviours; b != nullptr; b = b->next) b->PostRender(m_prototypeNode);
}
