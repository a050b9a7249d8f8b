/*
 * One action type covers all the moves: StartMove turns the stored type into a command of the
 * guerrilla actor, and Update starts it once and then waits for the actor's commands to end. A
 * move that could not start is not reported; it ends like a finished one at a later Update. Some
 * moves also clear melee state flags on the owner as they end.
 */
#include "game/ai/actions/GM_Action_GuerrillaAction.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/enemies/others/GM_ActorGuerrilla.h"
#include "game/ai/commands/GM_GuerrillaMeleeUp.h"
#include "game/ai/commands/GM_MeleeGrabAndSlamCommand.h"
#include "game/enemies/commands/GM_PunchCommand.h"
#include "game/ai/commands/GM_SimpleAnim.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

gmAction_GuerrillaAction* gmAction_GuerrillaAction::GetAction(gmCreatureAI* creature, Type type) {
  gmAction_GuerrillaAction* action = s_pool.GetObject();
  action->m_state = 0;
  action->m_type = type;
  action->m_flags = 0;
  action->m_owner = creature;
  return action;
}

gmAIAction* gmAction_GuerrillaAction::Clone(gmCreatureAI* creature) {
  gmAction_GuerrillaAction* copy = GetAction(creature, m_type);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_GuerrillaAction::StartMove() {
  // A body that is not a guerrilla's has none of these moves: nothing starts.
  auto* guerrilla = dynamic_cast<gmActorGuerrilla*>(GetActor());
  if (guerrilla == nullptr) return;
  // The three punches and the pound only choose a command in the switch and share the start at the
  // bottom. The other moves have commands of different types, start them in their own case and
  // return.
  gmPunchCommand* punch = nullptr;
  switch (m_type) {
    case Type_MeleeUp:
      if (gmGuerrillaMeleeUp* up = guerrilla->GetMeleeUpCommand()) up->Start();
      return;
    case Type_MeleeDown:
      if (gmSimpleAnim* anim = guerrilla->GetMeleeDownCommand()) anim->Start();
      return;
    case Type_LeftPunch:
      punch = guerrilla->GetLeftPunch();
      break;
    case Type_RightPunch:
      punch = guerrilla->GetRightPunch();
      break;
    case Type_Uppercut:
      punch = guerrilla->GetUppercut();
      break;
    case Type_Pound:
      punch = guerrilla->GetPound();
      break;
    case Type_GrabAndSlam: {
      const gmKnowledgeModel* knowledge = m_owner->GetKnowledgeModel();
      // With the opponent in state 10, for example, the second test holds and nothing starts.
      // Update still goes on to state 1, so the action ends normally and its flags are cleared
      // there.
      if (knowledge->OpponentInState(c_ungrabbableStates[0]) || knowledge->OpponentInState(c_ungrabbableStates[1]))
        return;
      const gmCreatureBase* enemy = knowledge->GetEnemyInterest();
      // Without an enemy of interest the grab still starts, with no target actor.
      if (gmMeleeGrabAndSlamCommand* grab = guerrilla->GetGrabAndSlamCommand())
        grab->Start(enemy != nullptr ? enemy->GetActor() : nullptr);
      return;
    }
    default:
      // A move outside the enumeration is a caller's fault.
      qorFatalErrorMinimal();
  }
  if (punch != nullptr) punch->Start();
}

void gmAction_GuerrillaAction::Update(float) {
  switch (m_state) {
    case 0:
      StartMove();
      m_state = 1;
      break;
    case 1: {
      const auto* actor = dynamic_cast<const gmActorEvenSimpler*>(GetActor());
      // Passing null excludes no command, so an unrelated one that is still running also keeps
      // this action waiting. An actor of another class counts as having none active.
      if (actor != nullptr && actor->AnyCommandActiveOtherThan(nullptr)) break;
      // The grab clears the combo and the melee flag, the pound the melee flag alone; the other
      // five moves leave both as they are.
      if (m_type == Type_GrabAndSlam)
        m_owner->ClearStateFlag(gmCreatureAI::AISTATE_MELEE_COMBO | gmCreatureAI::AISTATE_MELEE);
      else if (m_type == Type_Pound)
        m_owner->ClearStateFlag(gmCreatureAI::AISTATE_MELEE);
      Finish();
      break;
    }
    default:
      qorFatalErrorMinimal();
  }
}

void gmAction_GuerrillaAction::Release() {
  // No command is stopped here: a move still running when the action goes is left to end by
  // itself.
  s_pool.ReturnObject(this);
}
