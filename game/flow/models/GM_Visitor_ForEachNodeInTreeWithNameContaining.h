// Walks the whole subtree of the node it is given, in tree-traversal order, and hands every node whose name
// contains the fragment (letters compared without regard to case) to an inner visitor, which it does not own.
#pragma once
#include "foundation/support/QOR_String.h"
#include "graphics/scene/GX_Visitor.h"

class gmVisitor_ForEachNodeInTreeWithNameContaining : public gxVisitor_SceneNode {
 public:
  gmVisitor_ForEachNodeInTreeWithNameContaining(const qorString& fragment, const gxVisitor_SceneNode& inner)
      : m_fragment(fragment), m_inner(inner) {}
  ~gmVisitor_ForEachNodeInTreeWithNameContaining() override;

  void Visit(gxSceneNode& node) const override;

 private:
  qorString m_fragment;
  const gxVisitor_SceneNode& m_inner;
};
