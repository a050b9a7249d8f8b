/*
 * Times the raising, holding and lowering of the actor's shield command. State 0 waits out the
 * raise delay, state 1 holds, and state 2 waits for the command to go inactive. One timer,
 * m_elapsed, serves both the delay and the hold, while ApplyMeleeImpact can lengthen the hold from
 * outside Update. The owner must not be null, since its shielding flag is set and cleared
 * unchecked.
 */
#include "game/ai/actions/GM_Action_Shield.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/actions/GM_ActionFacing.h"
#include "game/enemies/commands/GM_ShieldCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"

namespace gmActionShieldImpl {
gmShieldCommand* Shield(gmActorBase* actor) {
  auto* simple = dynamic_cast<gmActorSimple*>(actor);
  return simple != nullptr ? dynamic_cast<gmShieldCommand*>(simple->GetShieldCommand()) : nullptr;
}
}  // namespace gmActionShieldImpl

using namespace gmActionShieldImpl;

gmAction_Shield* gmAction_Shield::GetAction(gmCreatureAI* creature, float holdTime, float raiseDelay,
                                            gmPositionable* target) {
  gmAction_Shield* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_state = 0;
  action->m_elapsed = 0.0f;
  action->m_holdTime = holdTime;
  // Compared exactly: only c_unsetDelay itself becomes 0.4. A delay of 0 is kept and raises the
  // shield on the first Update.
  action->m_raiseDelay = raiseDelay == c_unsetDelay ? c_defaultRaiseDelay : raiseDelay;
  action->m_target = target;
  return action;
}

gmAIAction* gmAction_Shield::Clone(gmCreatureAI* creature) {
  // Passes the current hold time, including what blocked impacts have added, and the delay already
  // resolved.
  gmAction_Shield* copy = GetAction(creature, m_holdTime, m_raiseDelay, m_target);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_Shield::ApplyMeleeImpact(int impact) {
  gmShieldCommand* shield = Shield(GetActor());
  if (m_state != 1 || shield == nullptr) return;
  // Each impact adds to the last: a hold of 2.0 with a block length of 0.5 becomes 2.5, then 3.0.
  m_holdTime += shield->GetBlockImpactLength();
  shield->ApplyMeleeImpact(impact);
}

void gmAction_Shield::Update(float dt) {
  m_elapsed += dt;
  if (m_target != nullptr) gmActionFacing::TurnNodeTowards(GetActor(), m_target);
  gmShieldCommand* shield = Shield(GetActor());
  switch (m_state) {
    case 0:
      m_owner->SetStateFlag(gmCreatureAI::AISTATE_SHIELDING);
      if (m_elapsed < m_raiseDelay) return;
      m_state = 1;
      // The hold is counted from the raise, so the delay must not stay in the timer.
      m_elapsed = 0.0f;
      if (shield != nullptr) shield->Start(1.0f);
      break;
    case 1:
      if (m_elapsed <= m_holdTime) return;
      m_owner->ClearStateFlag(gmCreatureAI::AISTATE_SHIELDING);
      if (shield != nullptr) shield->Stop();
      m_state = 2;
      break;
    case 2:
      if (shield == nullptr || !shield->IsActive()) Finish();
      break;
    default:
      qorFatalErrorMinimal();
  }
}

void gmAction_Shield::Release() {
  // A release before state 2 would otherwise leave the owner marked as shielding.
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_SHIELDING);
  m_target = nullptr;
  s_pool.ReturnObject(this);
}
