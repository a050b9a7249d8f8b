/*
 * Clones the held behaviour anew for each visited node and hands the copy over; with a null
 * behaviour nothing changes.
 */
#include "game/ui/room/GM_Visitor_ApplyRenderBehaviour.h"

#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeRenderBehaviour.h"

void gmVisitor_ApplyRenderBehaviour::Visit(gxSceneNode& node) const {
  if (m_behaviour == nullptr) return;
  auto* copy = dynamic_cast<gxSceneNodeRenderBehaviour*>(m_behaviour->Clone());
  if (copy != nullptr) node.SetRenderBehaviour(copy, kBehaviourBound);
}
