/*
 * Makes a series of attacks, each a turn towards the enemy followed by one run of the attack
 * command. Update looks the commands up on the actor each time and moves through the states: check
 * the count, start the turn, wait for it and attack, wait for the attack and count it. A missing
 * command is passed over as if it had ended at once, so the count still runs down.
 */
#include "game/ai/actions/GM_Action_Attack.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/commands/GM_CommandTurn.h"
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

namespace gmActionAttackImpl {
gmCommandTurn* Turn(gmActorSimple* actor) {
  return actor != nullptr ? dynamic_cast<gmCommandTurn*>(actor->GetTurnCommand()) : nullptr;
}
gmAttackCommand* Attack(gmActorSimple* actor, int index) {
  return actor != nullptr ? dynamic_cast<gmAttackCommand*>(actor->GetAttackCommand(index)) : nullptr;
}
}  // namespace gmActionAttackImpl

using namespace gmActionAttackImpl;

gmAction_Attack* gmAction_Attack::GetAction(gmCreatureAI* creature, int count, int attackIndex) {
  gmAction_Attack* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_state = 0;
  action->m_count = count;
  action->m_attackIndex = attackIndex;
  return action;
}

void gmAction_Attack::Update(float) {
  auto* actor = dynamic_cast<gmActorSimple*>(GetActor());
  gmCommandTurn* turn = Turn(actor);
  gmAttackCommand* attack = Attack(actor, m_attackIndex);
  switch (m_state) {
    case 0:
      if (m_count <= 0)
        Finish();
      else
        m_state = 1;
      break;
    case 1: {
      mlVector3D target = m_owner->GetKnowledgeModel()->GetOpponentPosition();
      // Overwrites the opponent position, which stays as the aim when there is no enemy of
      // interest. The point is taken once per attack; the turn is not given a new one while it
      // runs.
      if (gmCreatureBase* enemy = m_owner->GetKnowledgeModel()->GetEnemyInterest()) enemy->GetTargetPosition(0, target);
      if (turn != nullptr) turn->Start(target, false, mlVector3DZero);
      m_state = 2;
      break;
    }
    case 2:
      if (turn != nullptr && turn->IsActive()) return;
      if (attack != nullptr) attack->Start();
      m_state = 3;
      break;
    case 3:
      if (attack != nullptr && attack->IsActive()) return;
      // Counts after the attack has ended: a count of 2 becomes 1 and turns again, then 0 and
      // finishes.
      if (--m_count > 0)
        m_state = 1;
      else
        Finish();
      break;
    default:
      qorFatalErrorMinimal();
  }
}

// The commands belong to the actor and would run on after the action has left the plan, so those
// still active are stopped before it goes back to the pool.
void gmAction_Attack::Release() {
  if (auto* actor = dynamic_cast<gmActorSimple*>(GetActor())) {
    if (gmCommandTurn* turn = Turn(actor); turn != nullptr && turn->IsActive()) turn->SnapStop();
    if (gmAttackCommand* attack = Attack(actor, m_attackIndex); attack != nullptr && attack->IsActive()) attack->SnapStop();
  }
  s_pool.ReturnObject(this);
}
