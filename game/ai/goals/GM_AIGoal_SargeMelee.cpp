#include "game/ai/goals/GM_AIGoal_SargeMelee.h"

#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/actions/GM_Action_Shield.h"
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureDamageKnowledge.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

void gmAIGoal_SargeMelee::Reset() {
  gmAIGoal_Melee::Reset();
  if (m_running != nullptr && m_running->IsActive()) m_running->SnapStop();
  m_running = nullptr;
}

bool gmAIGoal_SargeMelee::Interruptable() {
  if (m_running != nullptr && m_running->IsActive()) return false;
  return gmAIGoal_Melee::Interruptable();
}

void gmAIGoal_SargeMelee::Update(float dt) {
  if (m_running != nullptr) {
    if (m_running->IsActive()) return;
    m_running = nullptr;
  }
  auto* body = dynamic_cast<gmActorSimple*>(m_owner->GetActor());
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  // A hit taken is answered with the block, held for a moment, once in a while.
  m_sinceBlock += dt;
  gmCreatureDamageKnowledge& damage = knows->m_damageKnowledge;
  if ((damage.flags & gmCreatureDamageKnowledge::c_flagRecorded) != 0 && m_sinceBlock >= c_blockInterval &&
      body != nullptr && body->GetShieldCommand() != nullptr &&
      !m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_SHIELDING)) {
    damage.flags &= ~gmCreatureDamageKnowledge::c_flagRecorded;
    m_sinceBlock = 0.0f;
    gmPositionable* target = GetTarget();
    m_owner->ResetBehaviour(false);
    m_owner->AddToPlan(gmAction_Shield::GetAction(m_owner, c_shieldHold, c_shieldRaiseDelay, target));
    return;
  }
  if (body != nullptr && m_owner->GetPlanSize() == 0 && knows->m_distanceToEnemySq < c_reachSquared) {
    for (int tries = 0; tries < c_moveCount; ++tries) {
      const int index = c_moves[m_next];
      m_next = (m_next + 1) % c_moveCount;
      gmCommandBase* move = body->GetCommand(static_cast<gmActorSimple::CommandIndex>(index));
      if (move == nullptr) continue;
      if (move->StartCommand()) {
        m_running = move;
        ++m_started;
        return;
      }
    }
  }
  gmAIGoal_Melee::Update(dt);
}
