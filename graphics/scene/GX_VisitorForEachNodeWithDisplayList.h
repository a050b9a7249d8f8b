// Runs a node visitor on each node of the subtree, in pre-order, that goes to one display list.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ForEachNodeWithDisplayList : public gxVisitor_SceneNode {
 public:
  gxVisitor_ForEachNodeWithDisplayList(const gxVisitor_SceneNode& inner, int displayListIndex)
      : m_inner(inner), m_displayListIndex(displayListIndex) {}
  ~gxVisitor_ForEachNodeWithDisplayList() override;

  void Visit(gxSceneNode& node) const override;

 private:
  const gxVisitor_SceneNode& m_inner;
  int m_displayListIndex;
};
