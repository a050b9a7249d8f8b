/*
 * Stamps the index fixed at construction on each visited node, leaving its children alone.
 */
#include "graphics/scene/GX_VisitorApplyDisplayListIndex.h"

#include "graphics/scene/GX_SceneNode.h"

gxVisitor_ApplyDisplayListIndex::~gxVisitor_ApplyDisplayListIndex() = default;

void gxVisitor_ApplyDisplayListIndex::Visit(gxSceneNode& node) const {
  node.SetDisplayListIndex(m_index);
}
