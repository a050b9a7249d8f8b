/*
 * Runs the actor's alert command once: the first Update starts it and marks the actor alert, later
 * ones wait for it to end and then finish.
 */
#include "game/ai/actions/GM_Action_Alert.h"

#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/commands/GM_AlertCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

gmAction_Alert* gmAction_Alert::GetAction(gmCreatureAI* creature) {
  gmAction_Alert* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_state = 0;
  return action;
}

// The copy begins at state 0 however far this action has come.
gmAIAction* gmAction_Alert::Clone(gmCreatureAI* creature) {
  gmAction_Alert* copy = GetAction(creature);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_Alert::Update(float) {
  gmActorSimple* actor = dynamic_cast<gmActorSimple*>(GetActor());
  auto* alert = actor != nullptr ? dynamic_cast<gmAlertCommand*>(actor->GetAlertCommand()) : nullptr;
  if (m_state == 0) {
    // A non-null alert also proves the actor non-null, so the lines below use the actor without a
    // test of their own.
    if (alert == nullptr) {
      Finish();
      return;
    }
    const gmCreatureBase* enemy = m_owner->GetKnowledgeModel()->GetEnemyInterest();
    alert->Start(enemy != nullptr ? enemy->GetPosition() : m_owner->GetKnowledgeModel()->GetOpponentPosition());
    actor->SetAlert(true);
    m_state = 1;
  } else if (m_state == 1) {
    if (alert == nullptr || !alert->IsActive()) Finish();
  }
}
