/*
 * Walks the whole subtree and forwards the nodes whose display list index matches; a node that
 * doesn't match still has its children examined.
 */
#include "graphics/scene/GX_VisitorForEachNodeWithDisplayList.h"

#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneUtil.h"

gxVisitor_ForEachNodeWithDisplayList::~gxVisitor_ForEachNodeWithDisplayList() = default;

void gxVisitor_ForEachNodeWithDisplayList::Visit(gxSceneNode& node) const {
  for (gxSceneNode* at = &node; at; at = gxSceneUtil::GetNextInTreeTraversal(&node, at, false)) {
    if (at->GetDisplayListIndex() == m_displayListIndex) m_inner.Visit(*at);
  }
}
