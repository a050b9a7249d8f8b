// Hands each neutral-data entry of a prototype, in order, to a neutral-data visitor.
#pragma once
#include "game/flow/models/GM_Visitor_QuillonPrototype.h"

class gmVisitor_QuillonNeutralData;

class gmVisitor_ForEachQuillonNeutralDataInPrototype : public gmVisitor_QuillonPrototype {
 public:
  explicit gmVisitor_ForEachQuillonNeutralDataInPrototype(const gmVisitor_QuillonNeutralData& visitor)
      : m_visitor(visitor) {}
  void Visit(anAnimationPrototype& prototype) const override;

 private:
  const gmVisitor_QuillonNeutralData& m_visitor;
};
