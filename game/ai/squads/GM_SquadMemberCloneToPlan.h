// Appends to each visited member's plan a copy of an action made for that member.
#pragma once
#include "game/ai/squads/GM_SquadMemberVisitor.h"

class gmAIAction;

class gmSquadMemberCloneToPlan : public gmSquadMemberVisitor {
 public:
  explicit gmSquadMemberCloneToPlan(gmAIAction* action) : m_action(action) {}
  void Visit(gmCreatureAI* member, int index) const override;

 private:
  gmAIAction* m_action;
};
