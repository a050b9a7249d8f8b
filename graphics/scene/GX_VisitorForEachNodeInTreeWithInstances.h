// As the tree walk, but at each instance it first walks, with itself, the tree of the instance's prototype:
// a prototype used by several instances is visited once per instance, before the instance node itself.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ForEachNodeInTreeWithInstances : public gxVisitor_SceneNode {
 public:
  explicit gxVisitor_ForEachNodeInTreeWithInstances(const gxVisitor_SceneNode& inner) : m_inner(inner) {}
  ~gxVisitor_ForEachNodeInTreeWithInstances() override;

  void Visit(gxSceneNode& node) const override;

 private:
  const gxVisitor_SceneNode& m_inner;
};
