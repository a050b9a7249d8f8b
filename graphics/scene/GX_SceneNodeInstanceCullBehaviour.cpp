/*
 * Puts the prototype's subtree in the place of a visible instance; the Visit guard stays alive
 * until the root's Cull returns, so a nested meeting is caught.
 */
#include "graphics/scene/GX_SceneNodeInstanceCullBehaviour.h"

#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodePrototype.h"

gxSceneNodeInstanceCullBehaviour::~gxSceneNodeInstanceCullBehaviour() = default;

gxSceneNodeCullBehaviour::CullResult gxSceneNodeInstanceCullBehaviour::PostCull(CullResult result) {
  if (result == kCullVisible && m_prototype && m_prototype->GetRoot()) {
    gxSceneNodePrototype::Visit visit(*m_prototype);
    m_prototype->GetRoot()->Cull();
  }
  return result == kCullPrune ? kCullPrune : kCullHidden;
}
