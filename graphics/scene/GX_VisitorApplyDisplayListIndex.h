// Sends the node to one display list.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ApplyDisplayListIndex : public gxVisitor_SceneNode {
 public:
  explicit gxVisitor_ApplyDisplayListIndex(int index) : m_index(index) {}
  ~gxVisitor_ApplyDisplayListIndex() override;

  void Visit(gxSceneNode& node) const override;

 private:
  int m_index;
};
