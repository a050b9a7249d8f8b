#include "game/flow/models/GM_Visitor_ForEachQuillonNeutralDataInPrototype.h"

#include "animation/AN_AnimationPrototype.h"
#include "game/flow/models/GM_Visitor_QuillonNeutralData.h"

void gmVisitor_ForEachQuillonNeutralDataInPrototype::Visit(anAnimationPrototype& prototype) const {
  // A prototype without neutral data counts -1 nodes: nothing to visit.
  for (int i = 0; i < prototype.GetNodeCount(); ++i) m_visitor.Visit(*prototype.GetNeutralData(i));
}
