// Clears each visited member's plan, keeping its alerts, attacks and drops from the sky.
#pragma once
#include "game/ai/squads/GM_SquadMemberVisitor.h"

class gmSquadMemberClearPlan : public gmSquadMemberVisitor {
 public:
  void Visit(gmCreatureAI* member, int index) const override;
};
