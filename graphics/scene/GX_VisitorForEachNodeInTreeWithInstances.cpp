/*
 * Walks a subtree and expands each instance into its prototype's tree by recursion, before
 * visiting the instance node itself.
 */
#include "graphics/scene/GX_VisitorForEachNodeInTreeWithInstances.h"

#include "graphics/scene/GX_SceneNodeInstance.h"
#include "graphics/scene/GX_SceneNodePrototype.h"
#include "graphics/scene/GX_SceneUtil.h"

gxVisitor_ForEachNodeInTreeWithInstances::~gxVisitor_ForEachNodeInTreeWithInstances() = default;

void gxVisitor_ForEachNodeInTreeWithInstances::Visit(gxSceneNode& node) const {
  for (gxSceneNode* at = &node; at; at = gxSceneUtil::GetNextInTreeTraversal(&node, at, false)) {
    if (const auto* instance = dynamic_cast<const gxSceneNodeInstance*>(at)) {
      const gxSceneNodePrototype* prototype = instance->GetPrototype();
      // The recursive call has its own bound, the prototype's root, so instances nested in the
      // prototype are expanded too.
      if (prototype && prototype->GetRoot()) Visit(*prototype->GetRoot());
    }
    m_inner.Visit(*at);
  }
}
