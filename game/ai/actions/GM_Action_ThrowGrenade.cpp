/*
 * Throws a grenade by starting the actor's grenade command in the first update and finishing in a
 * later one, once that command is no longer active. Nothing but the target and state is kept
 * between updates, as the command is fetched anew each time.
 */
#include "game/ai/actions/GM_Action_ThrowGrenade.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/commands/GM_ThrowGrenadeCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"

namespace gmActionThrowGrenadeImpl {
// Both casts give null for a null pointer, so callers need to check only the final result.
gmThrowGrenadeCommand* Grenade(gmActorBase* actor) {
  auto* simple = dynamic_cast<gmActorSimple*>(actor);
  return simple != nullptr ? dynamic_cast<gmThrowGrenadeCommand*>(simple->GetGrenadeCommand()) : nullptr;
}
}  // namespace gmActionThrowGrenadeImpl

using namespace gmActionThrowGrenadeImpl;

gmAction_ThrowGrenade* gmAction_ThrowGrenade::GetAction(gmCreatureAI* creature, gmPositionable* target) {
  gmAction_ThrowGrenade* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_state = 0;
  action->m_target = target;
  return action;
}

bool gmAction_ThrowGrenade::Interruptable() const {
  gmThrowGrenadeCommand* grenade = Grenade(GetActor());
  return grenade != nullptr && grenade->Interruptable();
}

void gmAction_ThrowGrenade::Update(float) {
  gmThrowGrenadeCommand* grenade = Grenade(GetActor());
  switch (m_state) {
    case 0:
      if (grenade != nullptr) grenade->Start(m_target);
      // Also reached without a command, in which case the next update finishes the action.
      m_state = 1;
      break;
    case 1:
      if (grenade == nullptr || !grenade->IsActive()) Finish();
      break;
    default:
      qorFatalErrorMinimal();
  }
}
