// Hands one knowledge model's knowledge of the opponent to each member.
#pragma once
#include "game/ai/squads/GM_SquadMemberVisitor.h"

class gmKnowledgeModel;

class gmSquadMemberShareKnowledge : public gmSquadMemberVisitor {
 public:
  explicit gmSquadMemberShareKnowledge(gmKnowledgeModel* model) : m_model(model) {}
  void Visit(gmCreatureAI* member, int index) const override;

 private:
  gmKnowledgeModel* m_model;
};
