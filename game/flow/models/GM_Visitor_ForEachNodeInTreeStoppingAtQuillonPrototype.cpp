/*
 * Walks a subtree in a loop, without recursion, starting with the root itself. Passing true to the
 * traversal step after an animation prototype keeps the walk from entering its children.
 */
#include "game/flow/models/GM_Visitor_ForEachNodeInTreeStoppingAtQuillonPrototype.h"

#include "animation/AN_AnimationPrototype.h"
#include "game/flow/models/GM_Visitor_QuillonPrototype.h"
#include "graphics/scene/GX_SceneUtil.h"

void gmVisitor_ForEachNodeInTreeStoppingAtQuillonPrototype::Visit(gxSceneNode& root) const {
  gxSceneNode* node = &root;
  while (node != nullptr) {
    m_nodeVisitor.Visit(*node);
    auto* prototype = dynamic_cast<anAnimationPrototype*>(node);
    if (prototype != nullptr) m_prototypeVisitor.Visit(*prototype);
    node = gxSceneUtil::GetNextInTreeTraversal(&root, node, prototype != nullptr);
  }
}
