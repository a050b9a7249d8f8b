// The pincer order of the members on the squad's right side of the line to the opponent.
#pragma once
#include "game/ai/squads/GM_SquadMemberGivePincerAttackOrder.h"

class gmSquadMemberPincerAttackToTheRight : public gmSquadMemberGivePincerAttackOrder {
 public:
  using gmSquadMemberGivePincerAttackOrder::gmSquadMemberGivePincerAttackOrder;
};
