/*
 * Clones the shared action on each visit, so no two plans hold it.
 */
#include "game/ai/squads/GM_SquadMemberCloneToPlan.h"

#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/creature/GM_CreatureAI.h"

void gmSquadMemberCloneToPlan::Visit(gmCreatureAI* member, int) const {
  member->AddToPlan(m_action->Clone(member));
}
