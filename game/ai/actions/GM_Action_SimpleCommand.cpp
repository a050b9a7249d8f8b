/*
 * Runs one of the actor's commands as an AI action. GetAction resets a pooled object, the first
 * Update starts the command, and later updates poll it and finish once it is inactive. The command
 * is looked up by index whenever it is needed, never stored, so an actor that is missing or of
 * another class ends the action rather than breaking it. Release stops the command before the
 * object returns to its pool.
 */
#include "game/ai/actions/GM_Action_SimpleCommand.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/actors/commands/GM_SearchCommand.h"
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/commands/GM_SimpleAnim.h"

gmAction_SimpleCommand* gmAction_SimpleCommand::GetAction(gmCreatureAI* creature, gmActorSimple::CommandIndex index,
                                                          bool useStart) {
  gmAction_SimpleCommand* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_state = 0;
  action->m_index = index;
  action->m_useStart = useStart;
  return action;
}

gmAIAction* gmAction_SimpleCommand::Clone(gmCreatureAI* creature) {
  gmAction_SimpleCommand* copy = GetAction(creature, m_index, m_useStart);
  // GetAction zeroes the flags, so the clone mark has to be added after it.
  copy->m_flags |= c_flagClone;
  return copy;
}

gmCommandBase* gmAction_SimpleCommand::Command() const {
  gmActorSimple* actor = dynamic_cast<gmActorSimple*>(GetActor());
  return actor != nullptr ? actor->GetCommand(m_index) : nullptr;
}

bool gmAction_SimpleCommand::Interruptable() const {
  gmCommandBase* command = Command();
  return command != nullptr && command->Interruptable();
}

namespace gmAction_SimpleCommandImpl {

// The command's own Start, for the command kinds that have one without arguments.
void StartOwn(gmCommandBase* command) {
  // The concrete kind is found by cast; one outside these four falls back to StartCommand.
  if (auto* idle = dynamic_cast<gmIdleCommand*>(command))
    idle->Start();
  else if (auto* search = dynamic_cast<gmSearchCommand*>(command))
    search->Start();
  else if (auto* anim = dynamic_cast<gmSimpleAnim*>(command))
    anim->Start();
  else if (auto* attack = dynamic_cast<gmAttackCommand*>(command))
    attack->Start();
  else
    command->StartCommand();
}

}  // namespace gmAction_SimpleCommandImpl

void gmAction_SimpleCommand::Update(float) {
  gmCommandBase* command = Command();
  switch (m_state) {
    case 0:
      if (command != nullptr) {
        if (m_useStart)
          gmAction_SimpleCommandImpl::StartOwn(command);
        else
          command->StartCommand();
      }
      // The state advances even without a command; the next update then finds none and finishes.
      m_state = 1;
      break;
    case 1:
      if (command == nullptr || !command->IsActive()) Finish();
      break;
    default:
      qorFatalErrorMinimal();
  }
}

void gmAction_SimpleCommand::Release() {
  if (gmCommandBase* command = Command()) command->SnapStop();
  s_pool.ReturnObject(this);
}
