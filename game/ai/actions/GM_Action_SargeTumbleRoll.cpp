/*
 * Hands a stored roll plan (end, orientation, flag and direction) to the actor's tumble-roll
 * command and waits for it to go inactive. GetAction fills the plan, the first Update starts the
 * command, and later ones poll it. The command is looked up anew at each use, so no pointer to it
 * is kept between frames.
 */
#include "game/ai/actions/GM_Action_SargeTumbleRoll.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/commands/GM_TumbleRollCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"

gmAction_SargeTumbleRoll* gmAction_SargeTumbleRoll::GetAction(gmCreatureAI* creature, const mlVector3D& end,
                                                              const mlQuaternion& orientation, bool flag,
                                                              const mlVector3D& direction) {
  gmAction_SargeTumbleRoll* action = s_pool.GetObject();
  // Every field is set here, so nothing depends on what a reused pool object still holds.
  action->m_state = 0;
  action->m_end = end;
  action->m_orientation = orientation;
  action->m_flag = flag;
  action->m_direction = direction;
  action->m_flags = 0;
  action->m_owner = creature;
  return action;
}

gmAIAction* gmAction_SargeTumbleRoll::Clone(gmCreatureAI* creature) {
  // Only the plan is copied, not the state: the clone of a roll already under way begins at state
  // 0.
  gmAction_SargeTumbleRoll* copy = GetAction(creature, m_end, m_orientation, m_flag, m_direction);
  copy->m_flags |= c_flagClone;
  return copy;
}

gmTumbleRollCommand* gmAction_SargeTumbleRoll::Command() const {
  auto* actor = dynamic_cast<gmActorSimple*>(GetActor());
  // Null when there is no actor, it is not a gmActorSimple, or its command is of another type;
  // callers must test for it.
  return actor != nullptr ? dynamic_cast<gmTumbleRollCommand*>(actor->GetTumbleRollCommand()) : nullptr;
}

mlVector3D gmAction_SargeTumbleRoll::GetFinalPosition() const {
  // Until the roll has started the command still holds its last roll's end (zero on a new actor), and an actor
  // without the command keeps none: the plan's own end stands in then.
  const gmTumbleRollCommand* command = Command();
  return command != nullptr && m_state != 0 ? command->GetEndPosition() : m_end;
}

bool gmAction_SargeTumbleRoll::Interruptable() const {
  // Without a command there is nothing to cut.
  gmTumbleRollCommand* command = Command();
  return command == nullptr || command->Interruptable();
}

void gmAction_SargeTumbleRoll::Update(float) {
  switch (m_state) {
    case 0:
      if (gmTumbleRollCommand* command = Command()) command->Start(m_end, m_orientation, m_flag, m_direction);
      m_state = 1;
      break;
    case 1: {
      gmTumbleRollCommand* command = Command();
      if (command == nullptr || !command->IsActive()) Finish();
      break;
    }
    default:
      qorFatalErrorMinimal();
  }
}

void gmAction_SargeTumbleRoll::Release() {
  gmTumbleRollCommand* command = Command();
  // A roll cut short would otherwise go on in the command after its action is gone.
  if (command != nullptr && command->IsActive()) command->SnapStop();
  s_pool.ReturnObject(this);
}
