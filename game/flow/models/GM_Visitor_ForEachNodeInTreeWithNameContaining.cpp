/*
 * Walks a subtree in a loop, root included, and passes on the nodes whose names match. A match
 * does not end the descent, so nodes below it are tested too.
 */
#include "game/flow/models/GM_Visitor_ForEachNodeInTreeWithNameContaining.h"

#include "foundation/support/QOR_StringFunctions.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneUtil.h"

gmVisitor_ForEachNodeInTreeWithNameContaining::~gmVisitor_ForEachNodeInTreeWithNameContaining() = default;

void gmVisitor_ForEachNodeInTreeWithNameContaining::Visit(gxSceneNode& node) const {
  for (gxSceneNode* at = &node; at != nullptr; at = gxSceneUtil::GetNextInTreeTraversal(&node, at, false)) {
    if (qorStringContainsNoCase(qorString(at->GetName()), m_fragment)) m_inner.Visit(*at);
  }
}
