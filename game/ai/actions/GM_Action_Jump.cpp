#include "game/ai/actions/GM_Action_Jump.h"

#include "game/flow/GM_CallRecord.h"

utSimpleObjectPool<gmAction_Jump> gmAction_Jump::s_pool;

gmAIAction* gmAction_Jump::GetAction(gmCreatureAI* creature, gmPathfindPortalBase* portal, const mlVector3D& landing) {
  gmAction_Jump* action = s_pool.GetObject();
  action->m_state = 0;
  action->m_portal = portal;
  action->m_landing = landing;
  action->m_flags = 0;
  action->m_owner = creature;
  return action;
}

gmAIAction* gmAction_Jump::Clone(gmCreatureAI* creature) {
  gmAIAction* copy = GetAction(creature, m_portal, m_landing);
  static_cast<gmAction_Jump*>(copy)->m_flags = c_flagClone;
  return copy;
}

void gmAction_Jump::Update(float) {
  gmCallRecord::Note("gmAction_Jump::Update");
  Finish();
}
