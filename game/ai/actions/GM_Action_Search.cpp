/*
 * Starts the actor's search command and finishes when it goes inactive, or counts time when the
 * actor has none. State 0 starts one or the other, and state 1 waits for its end.
 */
#include "game/ai/actions/GM_Action_Search.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/commands/GM_SearchCommand.h"

gmAction_Search* gmAction_Search::GetAction(gmCreatureAI* creature) {
  gmAction_Search* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_state = 0;
  action->m_elapsed = 0.0f;
  return action;
}

gmAIAction* gmAction_Search::Clone(gmCreatureAI* creature) {
  gmAction_Search* copy = GetAction(creature);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_Search::Update(float dt) {
  gmActorSimple* actor = dynamic_cast<gmActorSimple*>(GetActor());
  auto* search = actor != nullptr ? dynamic_cast<gmSearchCommand*>(actor->GetSearchCommand()) : nullptr;
  switch (m_state) {
    case 0:
      if (search != nullptr)
        search->Start();
      else
        m_elapsed = 0.0f;
      m_state = 1;
      break;
    case 1:
      if (search != nullptr) {
        if (!search->IsActive()) Finish();
      } else {
        m_elapsed += dt;
        // The starting Update adds no time. With a dt of 0.5, the fourth Update in state 1 reaches
        // 2.0 and finishes.
        if (m_elapsed >= c_searchTime) Finish();
      }
      break;
    default:
      qorFatalErrorMinimal();
  }
}
