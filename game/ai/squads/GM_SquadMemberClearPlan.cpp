/*
 * Clears one member's plan per visit, passing false to ClearPlan.
 */
#include "game/ai/squads/GM_SquadMemberClearPlan.h"

#include "game/ai/creature/GM_CreatureAI.h"

void gmSquadMemberClearPlan::Visit(gmCreatureAI* member, int) const {
  member->ClearPlan(false);
}
