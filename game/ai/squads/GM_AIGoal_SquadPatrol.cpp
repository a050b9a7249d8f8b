/*
 * Reports an empty plan to the squad's leader by message and does nothing while the plan still
 * holds actions. Nothing is planned here, so the message repeats on each update until something
 * else fills the plan.
 */
#include "game/ai/squads/GM_AIGoal_SquadPatrol.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/squads/GM_Squad.h"

void gmAIGoal_SquadPatrol::Update(float) {
  if (m_owner->GetPlanSize() != 0) return;
  gmSquad* squad = m_owner->GetSquad();
  gmCreatureAI* leader = squad != nullptr ? squad->GetLeader() : nullptr;
  if (leader == nullptr) {
    // The squad patrol is given to squad members only.
    qorPlatformOutputDebugString("gmAIGoal_SquadPatrol: an idle creature without a squad leader tells no one\n");
    return;
  }
  gmCreatureMessageManager::SendMessage(leader, gmCreatureMessage::MSG_SQUAD_MEMBER_IDLE, m_owner);
}

bool gmAIGoal_SquadPatrol::Interruptable() {
  const gmAIAction* front = m_owner->GetCurrentAction();
  // With no action running there is nothing to protect from interruption.
  return front == nullptr || front->Interruptable();
}
