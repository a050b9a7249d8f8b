/*
 * Holds an actor in its crouch command for a set time and keeps the owner's crouching flag in step
 * with it. Update starts the command, waits out the duration, asks it to stop, and finishes only
 * when it has gone inactive. An actor without the command still goes through the same states, so
 * the flag and the timing hold for it too.
 */
#include "game/ai/actions/GM_Action_Crouch.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/actions/GM_ActionFacing.h"
#include "game/ai/commands/GM_CrouchCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"

namespace gmActionCrouchImpl {
gmCrouchCommand* Crouch(gmActorBase* actor) {
  auto* simple = dynamic_cast<gmActorSimple*>(actor);
  return simple != nullptr ? dynamic_cast<gmCrouchCommand*>(simple->GetCrouchCommand()) : nullptr;
}
}  // namespace gmActionCrouchImpl

using namespace gmActionCrouchImpl;

gmAction_Crouch* gmAction_Crouch::GetAction(gmCreatureAI* creature, float duration, gmPositionable* target) {
  gmAction_Crouch* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_state = 0;
  action->m_duration = duration;
  action->m_elapsed = 0.0f;
  action->m_target = target;
  return action;
}

gmAIAction* gmAction_Crouch::Clone(gmCreatureAI* creature) {
  gmAction_Crouch* copy = GetAction(creature, m_duration, m_target);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_Crouch::Update(float dt) {
  m_elapsed += dt;
  if (m_target != nullptr) gmActionFacing::TurnNodeTowards(GetActor(), m_target);
  gmCrouchCommand* crouch = Crouch(GetActor());
  switch (m_state) {
    case 0:
      m_state = 1;
      // Drops the dt just added, so the duration runs from the start of the crouch.
      m_elapsed = 0.0f;
      m_owner->SetStateFlag(gmCreatureAI::AISTATE_CROUCHING);
      if (crouch != nullptr) crouch->Start(1.0f);
      break;
    case 1:
      // The time must be exceeded, not just reached: with a duration of 2.0 and steps of 0.5, the
      // fifth update after the start ends it.
      if (m_elapsed <= m_duration) return;
      m_owner->ClearStateFlag(gmCreatureAI::AISTATE_CROUCHING);
      if (crouch != nullptr) crouch->Stop();
      m_state = 2;
      break;
    case 2:
      if (crouch == nullptr || !crouch->IsActive()) Finish();
      break;
    default:
      qorFatalErrorMinimal();
  }
}

// May come in the middle of a crouch, so the command and the flag are both undone here.
void gmAction_Crouch::Release() {
  if (gmCrouchCommand* crouch = Crouch(GetActor()); crouch != nullptr && crouch->IsActive()) crouch->Stop();
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_CROUCHING);
  s_pool.ReturnObject(this);
  m_target = nullptr;
}
