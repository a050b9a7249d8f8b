// Runs a node visitor on the node it is given and on every node below it, in depth-first pre-order;
// the walk never leaves that subtree.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ForEachNodeInTree : public gxVisitor_SceneNode {
 public:
  explicit gxVisitor_ForEachNodeInTree(const gxVisitor_SceneNode& inner) : m_inner(inner) {}
  ~gxVisitor_ForEachNodeInTree() override;

  void Visit(gxSceneNode& node) const override;

 private:
  const gxVisitor_SceneNode& m_inner;
};
