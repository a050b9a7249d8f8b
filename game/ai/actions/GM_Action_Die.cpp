/*
 * Counts a delay down and then sets the actor dead on each later update.
 */
#include "game/ai/actions/GM_Action_Die.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/actors/actors/GM_ActorBase.h"

gmAction_Die* gmAction_Die::GetAction(gmCreatureAI* creature, float delay) {
  gmAction_Die* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_delay = delay;
  return action;
}

gmAIAction* gmAction_Die::Clone(gmCreatureAI* creature) {
  // Passes on what is left of the delay, not the value this action began with.
  gmAction_Die* copy = GetAction(creature, m_delay);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_Die::Update(float dt) {
  m_delay -= dt;
  // Strictly below zero: a delay of 1.0 in steps of 0.25 reaches 0.0 on the fourth update and
  // kills on the fifth.
  if (m_delay < 0.0f)
    if (gmActorBase* actor = GetActor()) actor->SetDead(true);
}
