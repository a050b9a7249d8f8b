/*
 * ORs the stored mask into the node's flags when on, otherwise masks those bits out, leaving the
 * others alone.
 */
#include "graphics/scene/GX_VisitorApplySceneNodeAttribute.h"

#include "graphics/scene/GX_SceneNode.h"

gxVisitor_ApplySceneNodeAttribute::~gxVisitor_ApplySceneNodeAttribute() = default;

void gxVisitor_ApplySceneNodeAttribute::Visit(gxSceneNode& node) const {
  node.SetFlags(m_on ? (node.GetFlags() | m_attributes) : (node.GetFlags() & ~m_attributes));
}
