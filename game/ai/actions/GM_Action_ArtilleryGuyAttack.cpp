/*
 * Fires a number of salvoes through a small state machine that moves at most one state per update:
 * check the count, pass one update, wait until the actor can attack and start the command, then
 * wait for the command to end. With a count of 2 the first end leaves 1 and goes back to state 1;
 * the second leaves 0 and finishes.
 */
#include "game/ai/actions/GM_Action_ArtilleryGuyAttack.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/enemies/others/GM_ActorArtilleryGuy.h"
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"

gmAction_ArtilleryGuyAttack* gmAction_ArtilleryGuyAttack::GetAction(gmCreatureAI* creature, int count) {
  gmAction_ArtilleryGuyAttack* action = s_pool.GetObject();
  action->m_state = 0;
  action->m_count = count;
  action->m_attackIndex = 0;
  action->m_flags = 0;
  action->m_owner = creature;
  return action;
}

gmAIAction* gmAction_ArtilleryGuyAttack::Clone(gmCreatureAI* creature) {
  // A copy fires one salvo, and owns what it refers to.
  return GetAction(creature, 1);
}

void gmAction_ArtilleryGuyAttack::Update(float) {
  // Another body cannot start the artillery guy's attack: the salvo waits.
  auto* actor = dynamic_cast<gmActorArtilleryGuy*>(GetActor());
  auto* attack = actor != nullptr ? dynamic_cast<gmAttackCommand*>(actor->GetAttackCommand(m_attackIndex)) : nullptr;
  switch (m_state) {
    case 0:
      // A count of zero or less finishes on the first update without firing.
      if (m_count < 1) {
        Finish();
        return;
      }
      m_state = 1;
      break;
    case 1:
      m_state = 2;
      break;
    case 2:
      // The attack comes from the actor, so testing it covers the actor as well.
      if (attack != nullptr && actor->CanStartAttack()) {
        attack->Start();
        m_state = 3;
      }
      break;
    case 3:
      if (attack == nullptr || !attack->IsActive()) {
        --m_count;
        if (m_count > 0)
          m_state = 1;
        else
          Finish();
      }
      break;
    default:
      qorFatalErrorMinimal();
  }
}

void gmAction_ArtilleryGuyAttack::Release() {
  s_pool.ReturnObject(this);
}
