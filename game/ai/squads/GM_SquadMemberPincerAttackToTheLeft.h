// The pincer order of the members on the squad's left side of the line to the opponent.
#pragma once
#include "game/ai/squads/GM_SquadMemberGivePincerAttackOrder.h"

class gmSquadMemberPincerAttackToTheLeft : public gmSquadMemberGivePincerAttackOrder {
 public:
  using gmSquadMemberGivePincerAttackOrder::gmSquadMemberGivePincerAttackOrder;
};
