#include "game/ai/goals/GM_AIGoal_LeadCreature.h"

#include "game/ai/creature/GM_AIGoalParameters.h"

gmAIGoal_LeadCreature::gmAIGoal_LeadCreature(gmCreatureAI* creature, float radius)
    : gmAIGoal_FindPlayer(creature, radius) {}

void gmAIGoal_LeadCreature::Initialise(const gmAIGoalParameters* params) {
  m_led = params != nullptr ? params->subject : nullptr;
  gmAIGoal_FindPlayer::Initialise(params);
}
