/*
 * Turns the owner's actor to the enemy, then runs one of its attack commands, as a state machine
 * stepped by Update. State 0 picks the target and asks for the turn, state 1 waits for it, and
 * state 2 watches the attack until it may finish. An actor without a turn command goes straight to
 * the attack.
 */
#include "game/ai/actions/GM_Action_AttackLoop.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/commands/GM_CommandTurn.h"
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

namespace gmActionAttackLoopImpl {
gmCommandTurn* LoopTurn(gmActorBase* actor) {
  auto* simple = dynamic_cast<gmActorSimple*>(actor);
  return simple != nullptr ? dynamic_cast<gmCommandTurn*>(simple->GetTurnCommand()) : nullptr;
}
gmAttackCommand* LoopAttack(gmActorBase* actor, int index) {
  auto* simple = dynamic_cast<gmActorSimple*>(actor);
  return simple != nullptr ? dynamic_cast<gmAttackCommand*>(simple->GetAttackCommand(index)) : nullptr;
}
}  // namespace gmActionAttackLoopImpl

using namespace gmActionAttackLoopImpl;

gmAction_AttackLoop* gmAction_AttackLoop::GetAction(gmCreatureAI* creature, float duration, float maxDistanceSquared,
                                                    int attackIndex) {
  gmAction_AttackLoop* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_state = 0;
  action->m_duration = duration;
  action->m_elapsed = 0.0f;
  action->m_maxDistanceSquared = maxDistanceSquared;
  action->m_attackIndex = attackIndex;
  return action;
}

// The clock restarts here, so time spent turning does not count against the duration. State 2 is
// entered even with no attack command; the next update then finds nothing active and finishes.
void gmAction_AttackLoop::StartAttack() {
  if (gmAttackCommand* attack = LoopAttack(GetActor(), m_attackIndex)) attack->Start();
  m_elapsed = 0.0f;
  m_state = 2;
}

void gmAction_AttackLoop::Update(float dt) {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  switch (m_state) {
    case 0: {
      m_target = knows->GetOpponentPosition();
      if (gmCreatureBase* enemy = knows->GetEnemyInterest()) enemy->GetTargetPosition(0, m_target);
      gmCommandTurn* turn = LoopTurn(GetActor());
      if (turn != nullptr && turn->Start(m_target, true, mlVector3DZero)) {
        m_state = 1;
        // Runs state 1 at once, so a turn that is already over costs no extra frame.
        Update(0.0f);
        return;
      }
      StartAttack();
      break;
    }
    case 1: {
      gmCommandTurn* turn = LoopTurn(GetActor());
      if (turn != nullptr && turn->IsActive()) return;
      StartAttack();
      break;
    }
    case 2: {
      m_elapsed += dt;
      gmAttackCommand* attack = LoopAttack(GetActor(), m_attackIndex);
      const bool active = attack != nullptr && attack->IsActive();
      // The end conditions are looked at only once the attack is stopping or inactive.
      if (active && !attack->Stopping()) return;
      // A hit counts if it came after the attack began: 3 seconds in, a last hit 2 seconds ago
      // gives 2 < 3 and ends the loop.
      const bool ends = knows->TimeSinceLastHit() < m_elapsed || knows->m_distanceToEnemySq > m_maxDistanceSquared ||
                        !knows->IsFlagSet(gmKnowledgeModel::KNOW_IN_VIEW) ||
                        !knows->IsFlagSet(gmKnowledgeModel::KNOW_CAN_SHOOT) || m_elapsed > m_duration || !active;
      if (!ends) return;
      if (attack != nullptr) attack->SnapStop();
      Finish();
      break;
    }
    default:
      qorFatalErrorMinimal();
  }
}
