/*
 * Keeps a creature idling for a set time and turns it towards an optional target. While time
 * remains, the idle command is asked to stop before a turn starts and is started again when the
 * turn is over. Once time is up, the active command is asked to stop and the action finishes when
 * it reports inactive. Without either command the action is a plain timer.
 */
#include "game/ai/actions/GM_Action_Wait.h"

#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/commands/GM_CommandTurn.h"
#include "game/actors/commands/GM_IdleCommand.h"
#include "game/actors/GM_Positionable.h"
#include "game/ai/creature/GM_CreatureAI.h"

namespace gmAction_WaitImpl {

gmIdleCommand* IdleOf(gmActorSimple* actor) {
  return actor != nullptr ? dynamic_cast<gmIdleCommand*>(actor->GetIdleCommand()) : nullptr;
}

gmCommandTurn* TurnOf(gmActorSimple* actor) {
  return actor != nullptr ? dynamic_cast<gmCommandTurn*>(actor->GetTurnCommand()) : nullptr;
}

}  // namespace gmAction_WaitImpl

gmAction_Wait* gmAction_Wait::GetAction(gmCreatureAI* creature, float time, int idleType, gmPositionable* target,
                                        std::uint64_t flagsToClear) {
  gmAction_Wait* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_timeLeft = time;
  action->m_idleType = idleType;
  action->m_target = target;
  action->m_flagsToClear = flagsToClear;
  return action;
}

gmAIAction* gmAction_Wait::Clone(gmCreatureAI* creature) {
  // The clone gets the time still left, not the full length, and no flags to clear, so only the
  // original changes the creature's state flags.
  gmAction_Wait* copy = GetAction(creature, m_timeLeft, m_idleType, m_target, 0);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_Wait::Finish() {
  if (m_flagsToClear != 0) m_owner->ClearStateFlag(m_flagsToClear);
  gmAIAction::Finish();
}

void gmAction_Wait::Update(float dt) {
  gmActorSimple* actor = dynamic_cast<gmActorSimple*>(GetActor());
  gmCommandTurn* turn = gmAction_WaitImpl::TurnOf(actor);
  gmIdleCommand* idle = gmAction_WaitImpl::IdleOf(actor);
  m_timeLeft -= dt;
  if (turn != nullptr && idle != nullptr && !turn->IsActive() && !idle->IsActive()) {
    idle->SetIdleType(m_idleType);
    idle->Start();
  }
  // Exactly 0 still counts as waiting: a wait of 1 with dt 0.5 reaches 0 in the second update and
  // can end in the third at the earliest.
  if (m_timeLeft < 0.0f) {
    if (idle != nullptr && idle->IsActive()) {
      idle->Stop();
      // A command may need longer to stop, so it is asked again; the time stays below 0 and later
      // updates return here.
      if (!idle->IsActive()) Finish();
    } else if (turn != nullptr && turn->IsActive()) {
      turn->Stop();
      if (!turn->IsActive()) Finish();
    } else {
      Finish();
    }
    return;
  }
  if (m_target != nullptr && turn != nullptr) {
    const mlTransform transform = m_owner->GetLocalToParentTransform();
    mlVector3D facing = transform.GetMatrix().row0;
    // Dividing out the scale leaves a unit vector, so the dot product below is a cosine.
    if (transform.GetScale() != 1.0f) facing = facing * (1.0f / transform.GetScale());
    mlVector3D to = m_target->GetPosition() - m_owner->GetPosition();
    to.NormaliseSafe();
    const float c = facing * to;
    // At a cosine of 0.93 a running turn goes on but a new one does not start; this gap keeps the
    // turn from flickering on and off.
    if (turn->IsActive()) {
      if (c > c_turnStopCos) turn->Stop();
    } else if (c < c_turnStartCos) {
      if (idle != nullptr && idle->IsActive()) idle->Stop();
      turn->Start(m_target->GetPosition(), true, mlVector3DZero);
    }
  }
  if ((turn == nullptr || !turn->IsActive()) && idle != nullptr && !idle->IsActive()) {
    idle->SetIdleType(m_idleType);
    idle->Start();
  }
}

void gmAction_Wait::Release() {
  if (gmActorSimple* actor = dynamic_cast<gmActorSimple*>(GetActor())) {
    if (gmIdleCommand* idle = gmAction_WaitImpl::IdleOf(actor)) {
      // The idle command belongs to the actor and outlives this action, so the chosen idle type is
      // taken back.
      idle->SetIdleType(0);
      idle->Stop();
    }
    if (gmCommandTurn* turn = gmAction_WaitImpl::TurnOf(actor)) turn->Stop();
  }
  s_pool.ReturnObject(this);
}
