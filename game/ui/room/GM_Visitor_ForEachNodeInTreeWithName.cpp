#include "game/ui/room/GM_Visitor_ForEachNodeInTreeWithName.h"

#include "graphics/scene/GX_SceneNode.h"

void gmVisitor_ForEachNodeInTreeWithName::Visit(gxSceneNode& node) const {
  if (m_name == node.GetName()) m_inner.Visit(node);
  for (gxSceneNode* child = node.GetFirstChild(); child != nullptr;) {
    // The inner visitor may not unlink the child; take the next one first all the same.
    gxSceneNode* next = node.GetNextChild(child);
    Visit(*child);
    child = next;
  }
}
