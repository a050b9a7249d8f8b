// Hands the scene node of a neutral-data entry, when it has one, to a node visitor.
#pragma once
#include "game/flow/models/GM_Visitor_QuillonNeutralData.h"

class gmVisitor_ForEachNodeInNeutralData : public gmVisitor_QuillonNeutralData {
 public:
  explicit gmVisitor_ForEachNodeInNeutralData(const gxVisitor_SceneNode& visitor) : m_visitor(visitor) {}
  void Visit(anAnimationPrototype::NeutralData& data) const override {
    if (data.sceneNode != nullptr) m_visitor.Visit(*data.sceneNode);
  }

 private:
  const gxVisitor_SceneNode& m_visitor;
};
