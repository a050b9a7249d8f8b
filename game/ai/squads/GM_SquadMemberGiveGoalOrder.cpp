/*
 * Clears the member's patrol flag, then sets the goal from the visitor's parameters.
 */
#include "game/ai/squads/GM_SquadMemberGiveGoalOrder.h"

#include "game/ai/creature/GM_CreatureAI.h"

void gmSquadMemberGiveGoalOrder::Visit(gmCreatureAI* member, int) const {
  member->ClearStateFlag(gmCreatureAI::AISTATE_PATROL);
  member->SetCurrentGoal(m_goal, &m_parameters, false);
}
