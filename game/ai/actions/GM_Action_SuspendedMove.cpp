/*
 * Slides a creature straight to its path's end position, ignoring the points between. Each update
 * asks for the position one step further; while the interpolation returns true the actor is placed
 * there, otherwise the action finishes and the actor stays where it is. The path belongs to the
 * original action.
 */
#include "game/ai/actions/GM_Action_SuspendedMove.h"

#include "foundation/maths/UT_Interpolation.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/UT_PathResult.h"

utSimpleObjectPool<gmAction_SuspendedMove> gmAction_SuspendedMove::s_pool;

gmAIAction* gmAction_SuspendedMove::GetAction(gmCreatureAI* creature, utPathResult* path) {
  gmAction_SuspendedMove* action = s_pool.GetObject();
  action->m_state = 0;
  action->m_path = path;
  action->m_flags = 0;
  action->m_owner = creature;
  return action;
}

gmAIAction* gmAction_SuspendedMove::Clone(gmCreatureAI* creature) {
  gmAction_SuspendedMove* copy = s_pool.GetObject();
  copy->m_state = 0;
  // The clone borrows this pointer; its clone flag keeps Release from freeing the path twice.
  copy->m_path = m_path;
  copy->m_owner = creature;
  copy->m_flags = c_flagClone;
  return copy;
}

void gmAction_SuspendedMove::Update(float dt) {
  if (m_state != 0) return;
  gmActorBase* actor = m_owner->GetActor();
  mlVector3D next;
  // The step is speed times dt: speed 1 with dt 0.5 moves half a unit.
  if (utIterpolateDistLimit(m_owner->GetPosition(), m_path->m_endPosition, m_owner->GetMovementSpeed() * dt, next)) {
    if (actor != nullptr) actor->SetPosition(next);
    return;
  }
  Finish();
}

void gmAction_SuspendedMove::Release() {
  if (m_path != nullptr && (m_flags & c_flagClone) == 0) m_path->Release();
  m_path = nullptr;
  s_pool.ReturnObject(this);
}
