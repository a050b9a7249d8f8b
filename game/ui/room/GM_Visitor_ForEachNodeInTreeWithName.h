// Runs a node visitor on every node of a tree (the node it is given and all below it, depth first) whose
// name is exactly the one held.
#pragma once
#include "graphics/scene/GX_Visitor.h"

#include <string>

class gmVisitor_ForEachNodeInTreeWithName : public gxVisitor_SceneNode {
 public:
  gmVisitor_ForEachNodeInTreeWithName(std::string name, const gxVisitor_SceneNode& inner)
      : m_name(std::move(name)), m_inner(inner) {}
  void Visit(gxSceneNode& node) const override;

 private:
  std::string m_name;
  const gxVisitor_SceneNode& m_inner;
};
