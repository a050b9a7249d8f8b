/*
 * The command is started in GetAction, not in Update, so making or cloning the action already
 * knocks the creature down and the action must not be made ahead of time. Update has a single
 * state and only waits for the command to end.
 */
#include "game/ai/actions/GM_Action_KnockDown.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/enemies/commands/GM_KnockDownCommand.h"

namespace gmActionKnockDownImpl {
gmKnockDownCommand* KnockDown(gmActorBase* actor) {
  auto* simple = dynamic_cast<gmActorSimple*>(actor);
  return simple != nullptr ? dynamic_cast<gmKnockDownCommand*>(simple->GetKnockDownCommand()) : nullptr;
}
}  // namespace gmActionKnockDownImpl

using namespace gmActionKnockDownImpl;

gmAction_KnockDown* gmAction_KnockDown::GetAction(gmCreatureAI* creature, const gmDamageDetails& details) {
  gmAction_KnockDown* action = s_pool.GetObject();
  action->m_state = 0;
  action->m_details = details;
  action->m_flags = 0;
  action->m_owner = creature;
  gmKnockDownCommand* command = KnockDown(creature->GetActor());
  if (command == nullptr) qorFatalErrorMinimal();
  command->Start(details);
  return action;
}

gmAIAction* gmAction_KnockDown::Clone(gmCreatureAI* creature) {
  gmAction_KnockDown* copy = GetAction(creature, m_details);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_KnockDown::Update(float) {
  if (m_state != 0) qorFatalErrorMinimal();
  gmKnockDownCommand* command = KnockDown(GetActor());
  if (command != nullptr && command->IsActive()) return;
  // The owner is copied because nothing of this object is read after Finish. Its behaviour is
  // reset before it is told that the knock-down is over, so that call meets the reset behaviour.
  gmCreatureAI* owner = m_owner;
  Finish();
  owner->ResetBehaviour(false);
  owner->OnKnockDownFinished();
}

void gmAction_KnockDown::Release() {
  // A command still active here means the action was broken off; it is cut short so that it does
  // not outlive its action.
  if (gmKnockDownCommand* command = KnockDown(GetActor()); command != nullptr && command->IsActive()) command->SnapStop();
  s_pool.ReturnObject(this);
}
