// The pincer attack: each member further than 20 from the opponent goes into combat, alert, with 6 x its
// index on its side; a member already that close is left as it is.
#pragma once
#include "game/ai/squads/GM_SquadMemberGiveGoalOrder.h"

class gmSquadMemberGivePincerAttackOrder : public gmSquadMemberGiveGoalOrder {
 public:
  static constexpr float c_closeEnough = 20.0f;
  static constexpr float c_spacing = 6.0f;

  using gmSquadMemberGiveGoalOrder::gmSquadMemberGiveGoalOrder;
  void Visit(gmCreatureAI* member, int index) const override;
};
