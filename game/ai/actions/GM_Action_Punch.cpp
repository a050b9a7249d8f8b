/*
 * Runs the actor's punch command once and ends the action when that command goes inactive.
 * GetAction resets a pooled object and sets the punching flag on a heavy grunt, Update starts the
 * command in state 0 and polls it in state 1, and Finish clears the flag.
 */
#include "game/ai/actions/GM_Action_Punch.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/enemies/commands/GM_PunchCommand.h"

gmAction_Punch* gmAction_Punch::GetAction(gmCreatureAI* creature) {
  gmAction_Punch* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_state = 0;
  if (creature->GetCreatureType() == gmCreatureAI::c_heavyGruntType) creature->SetStateFlag(gmCreatureAI::AISTATE_PUNCHING);
  return action;
}

gmAIAction* gmAction_Punch::Clone(gmCreatureAI* creature) {
  gmAction_Punch* copy = GetAction(creature);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_Punch::Finish() {
  // Read before the base Finish runs, so clearing the flag below doesn't depend on m_owner still
  // being set.
  gmCreatureAI* owner = m_owner;
  gmAIAction::Finish();
  if (owner->GetCreatureType() == gmCreatureAI::c_heavyGruntType) owner->ClearStateFlag(gmCreatureAI::AISTATE_PUNCHING);
}

void gmAction_Punch::Update(float) {
  auto* actor = dynamic_cast<gmActorSimple*>(GetActor());
  auto* punch = actor != nullptr ? dynamic_cast<gmPunchCommand*>(actor->GetPunchCommand()) : nullptr;
  switch (m_state) {
    case 0:
      if (punch != nullptr) {
        punch->StartCommand();
        punch->Start();
      }
      // The state moves on even without a punch command; state 1 then finishes on the next Update.
      m_state = 1;
      break;
    case 1:
      if (punch == nullptr || !punch->IsActive()) Finish();
      break;
    default:
      qorFatalErrorMinimal();
  }
}
