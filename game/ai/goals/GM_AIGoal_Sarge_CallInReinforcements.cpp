/*
 * Queues two simple commands on the owner's plan, flare before call, and takes an empty plan as
 * the end, so anything else still queued delays the finish too.
 */
#include "game/ai/goals/GM_AIGoal_Sarge_CallInReinforcements.h"

#include "game/ai/actions/GM_Action_SimpleCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"

void gmAIGoal_Sarge_CallInReinforcements::Initialise(const gmAIGoalParameters*) {
  m_owner->AddToPlan(
      gmAction_SimpleCommand::GetAction(m_owner, static_cast<gmActorSimple::CommandIndex>(c_flareCommand), false));
  m_owner->AddToPlan(
      gmAction_SimpleCommand::GetAction(m_owner, static_cast<gmActorSimple::CommandIndex>(c_callCommand), false));
}

bool gmAIGoal_Sarge_CallInReinforcements::Finished() {
  return m_owner->GetPlanSize() == 0;
}
