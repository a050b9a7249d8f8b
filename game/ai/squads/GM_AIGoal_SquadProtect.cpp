/*
 * Stores the subject, or null when no parameters come, and lets the current action decide on
 * interruption; an owner without an action can be interrupted.
 */
#include "game/ai/squads/GM_AIGoal_SquadProtect.h"

#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/ai/creature/GM_CreatureAI.h"

void gmAIGoal_SquadProtect::Initialise(const gmAIGoalParameters* params) {
  m_subject = params != nullptr ? params->subject : nullptr;
}

bool gmAIGoal_SquadProtect::Interruptable() {
  const gmAIAction* front = m_owner->GetCurrentAction();
  return front == nullptr || front->Interruptable();
}
