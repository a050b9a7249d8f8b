/*
 * Drives the base class's leap with command 47 and no modifier, from a pooled action that carries
 * the landing point.
 */
#include "game/ai/actions/GM_Action_ShieldArmUnwrap.h"

#include "game/ai/creature/GM_CreatureAI.h"

gmAction_ShieldArmUnwrap* gmAction_ShieldArmUnwrap::GetAction(gmCreatureAI* creature, const mlVector3D& landing) {
  gmAction_ShieldArmUnwrap* action = s_pool.GetObject();
  action->m_state = 0;
  action->m_landing = landing;
  action->m_flags = 0;
  action->m_owner = creature;
  return action;
}

gmAIAction* gmAction_ShieldArmUnwrap::Clone(gmCreatureAI* creature) {
  gmAction_ShieldArmUnwrap* copy = GetAction(creature, m_landing);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_ShieldArmUnwrap::Update(float) {
  UpdateLeap(c_commandIndex, gmEvadeCommand::Modifier_None);
}

void gmAction_ShieldArmUnwrap::Release() {
  // Ends the leap while the object is still this action's; once back in the pool it may be handed
  // out again.
  EndLeap();
  s_pool.ReturnObject(this);
}
