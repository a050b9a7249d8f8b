/*
 * Supplies the dive's command index and facing to the shared flat leap, which does the starting
 * and the finishing.
 */
#include "game/ai/actions/GM_Action_Dive.h"

#include "game/ai/creature/GM_CreatureAI.h"

gmAction_Dive* gmAction_Dive::GetAction(gmCreatureAI* creature, const mlVector3D& landing) {
  gmAction_Dive* action = s_pool.GetObject();
  // Pooled objects keep their old values, so the state must go back to 0 or the leap would not
  // start.
  action->m_state = 0;
  action->m_landing = landing;
  action->m_flags = 0;
  action->m_owner = creature;
  return action;
}

gmAIAction* gmAction_Dive::Clone(gmCreatureAI* creature) {
  gmAction_Dive* copy = GetAction(creature, m_landing);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_Dive::Update(float) {
  // A shield arm keeps its turn; any other faces the way it dives.
  const bool shieldArm = m_owner->IsOfCreatureType(gmCreatureAI::c_shieldArmType);
  UpdateLeap(c_commandIndex, shieldArm ? gmEvadeCommand::Modifier_None : gmEvadeCommand::Modifier_Facing);
}

void gmAction_Dive::Release() {
  // Needs the owner, so it runs before the object goes back to the pool.
  EndLeap();
  s_pool.ReturnObject(this);
}
