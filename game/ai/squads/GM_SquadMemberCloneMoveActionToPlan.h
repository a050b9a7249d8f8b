// Gives each member a copy of a move action, aimed at the move's destination plus the member's place in
// the formation (when the squad is in formation), pulled into the path's end sector when it falls outside.
#pragma once
#include "game/ai/squads/GM_SquadMemberVisitor.h"

class gmAction_MoveToLocationBase;

class gmSquadMemberCloneMoveActionToPlan : public gmSquadMemberVisitor {
 public:
  explicit gmSquadMemberCloneMoveActionToPlan(gmAction_MoveToLocationBase* action) : m_action(action) {}
  void Visit(gmCreatureAI* member, int index) const override;

 private:
  gmAction_MoveToLocationBase* m_action;
};
