// Appends each node it visits to a list of nodes that it refers to (and does not own).
#pragma once
#include "graphics/scene/GX_Visitor.h"

#include <vector>

class gmVisitor_AddNodeToVector : public gxVisitor_SceneNode {
 public:
  explicit gmVisitor_AddNodeToVector(std::vector<gxSceneNode*>& nodes) : m_nodes(nodes) {}
  ~gmVisitor_AddNodeToVector() override;

  void Visit(gxSceneNode& node) const override { m_nodes.push_back(&node); }

 private:
  std::vector<gxSceneNode*>& m_nodes;
};
