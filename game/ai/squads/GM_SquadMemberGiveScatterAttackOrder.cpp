/*
 * Puts a member into combat and sets its goal with a fraction taken from its index.
 */
#include "game/ai/squads/GM_SquadMemberGiveScatterAttackOrder.h"

#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/squads/GM_Squad.h"

void gmSquadMemberGiveScatterAttackOrder::Visit(gmCreatureAI* member, int index) const {
  member->ResetBehaviour(false);
  member->SetStateFlag(gmCreatureAI::AISTATE_COMBAT);
  const gmSquad* squad = member->GetSquad();
  const int count = squad != nullptr ? squad->MemberCount(0) : 0;
  // In a squad of four, index 2 gives 0.5; a count of 0 gives 0 instead of a division by zero.
  m_parameters.value0 = count > 0 ? static_cast<float>(index) / static_cast<float>(count) : 0.0f;
  member->ClearStateFlag(gmCreatureAI::AISTATE_PATROL);
  member->SetCurrentGoal(m_goal, &m_parameters, false);
}
