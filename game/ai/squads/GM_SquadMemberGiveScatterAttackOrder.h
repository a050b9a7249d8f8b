// The scatter attack: each member goes into combat with its share of the squad, index / member count.
#pragma once
#include "game/ai/squads/GM_SquadMemberGiveGoalOrder.h"

class gmSquadMemberGiveScatterAttackOrder : public gmSquadMemberGiveGoalOrder {
 public:
  using gmSquadMemberGiveGoalOrder::gmSquadMemberGiveGoalOrder;
  void Visit(gmCreatureAI* member, int index) const override;
};
