/*
 * Walks the subtree iteratively, with the given node as both start and bound, visiting that node
 * first.
 */
#include "graphics/scene/GX_VisitorForEachNodeInTree.h"

#include "graphics/scene/GX_SceneUtil.h"

gxVisitor_ForEachNodeInTree::~gxVisitor_ForEachNodeInTree() = default;

void gxVisitor_ForEachNodeInTree::Visit(gxSceneNode& node) const {
  for (gxSceneNode* at = &node; at; at = gxSceneUtil::GetNextInTreeTraversal(&node, at, false)) m_inner.Visit(*at);
}
