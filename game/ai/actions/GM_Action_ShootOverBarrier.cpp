/*
 * Turns the creature to its enemy, fires one attack command and decides when the shooting ends.
 * State 0 starts the turn, state 1 waits for it and starts the attack, and state 2 watches the
 * attack and the knowledge model. The cover point is allocated in GetAction and given up in
 * Release, outside the state machine.
 */
#include "game/ai/actions/GM_Action_ShootOverBarrier.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/commands/GM_CommandTurn.h"
#include "game/ai/commands/GM_AttackCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_CoverPoint.h"

gmAction_ShootOverBarrier* gmAction_ShootOverBarrier::GetAction(gmCreatureAI* creature, gmCoverPoint* cover) {
  gmAction_ShootOverBarrier* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_state = 0;
  action->m_elapsed = 0.0f;
  action->m_cover = cover;
  if (cover != nullptr) cover->Allocate(creature);
  return action;
}

gmAIAction* gmAction_ShootOverBarrier::Clone(gmCreatureAI* creature) {
  return GetAction(creature, m_cover);
}

void gmAction_ShootOverBarrier::Release() {
  // Copied out first, because the members may belong to another action once the object is back in
  // the pool.
  gmCoverPoint* cover = m_cover;
  gmCreatureAI* owner = m_owner;
  const bool clone = (m_flags & c_flagClone) != 0;
  m_cover = nullptr;
  s_pool.ReturnObject(this);
  if (!clone && cover != nullptr) cover->Release(owner);
}

void gmAction_ShootOverBarrier::Update(float dt) {
  auto* actor = dynamic_cast<gmActorSimple*>(GetActor());
  auto* turn = actor != nullptr ? dynamic_cast<gmCommandTurn*>(actor->GetTurnCommand()) : nullptr;
  auto* attack = actor != nullptr ? dynamic_cast<gmAttackCommand*>(actor->GetAttackCommand(c_attackIndex)) : nullptr;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  switch (m_state) {
    case 0: {
      // The known opponent position is the fallback when there is no enemy of interest to ask for
      // a target point.
      mlVector3D target = knows->GetOpponentPosition();
      if (gmCreatureBase* enemy = knows->GetEnemyInterest()) enemy->GetTargetPosition(0, target);
      if (turn != nullptr) turn->Start(target, false, mlVector3DZero);
      m_state = 1;
      // Without a turn command, or with one already inactive, the attack starts in this same
      // Update.
      [[fallthrough]];
    }
    case 1:
      if (turn != nullptr && turn->IsActive()) break;
      if (attack != nullptr) attack->Start();
      m_elapsed = 0.0f;
      m_state = 2;
      break;
    case 2: {
      m_elapsed += dt;
      const bool active = attack != nullptr && attack->IsActive();
      // While the attack runs and is not stopping, neither a hit nor lost sight ends the action.
      if (active && !attack->Stopping()) break;
      // A last hit more recent than the start of shooting counts: after 1.5 of shooting, a hit 0.6
      // ago ends it, one 4.0 ago doesn't. A missing attack command makes active false and ends it
      // too.
      if (knows->TimeSinceLastHit() < m_elapsed || !knows->IsFlagSet(gmKnowledgeModel::KNOW_IN_VIEW) || !active) {
        if (attack != nullptr) attack->SnapStop();
        Finish();
      }
      break;
    }
    default:
      qorFatalErrorMinimal();
  }
}
