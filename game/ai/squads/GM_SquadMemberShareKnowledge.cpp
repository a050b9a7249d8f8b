/*
 * Calls ShareKnowledge on the visited member's own model, passing the common model.
 */
#include "game/ai/squads/GM_SquadMemberShareKnowledge.h"

#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

void gmSquadMemberShareKnowledge::Visit(gmCreatureAI* member, int) const {
  member->GetKnowledgeModel()->ShareKnowledge(m_model, nullptr);
}
