/*
 * The pooled form of the shared move: one GetAction takes a finished path and is ready to go, the
 * other takes a bare destination and leaves the base to search for a path first.
 */
#include "game/ai/actions/GM_Action_MoveToLocation.h"

#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/creature/GM_CreatureAI.h"

utSimpleObjectPool<gmAction_MoveToLocation> gmAction_MoveToLocation::s_pool;

gmAIAction* gmAction_MoveToLocation::GetAction(gmCreatureAI* creature, utPathResult* path, gmPositionable* target,
                                               unsigned long flags) {
  gmAction_MoveToLocation* action = s_pool.GetObject();
  // The path must not be null, since Setup reads its end point.
  action->Setup(creature, path, target, flags);
  return action;
}

gmAIAction* gmAction_MoveToLocation::GetAction(gmCreatureAI* creature, const mlVector3D& destination,
                                               gmPositionable* target, unsigned long flags) {
  gmAction_MoveToLocation* action = s_pool.GetObject();
  // A pooled object's old path went back with it.
  action->SetupNoPathYet(creature, destination, target, flags);
  return action;
}

// The command stored at setup is preferred. If there was none then, the actor is asked again at
// each call and the result is not stored; null means that there is no owner or no suitable actor.
gmMoveCommand* gmAction_MoveToLocation::GetMoveCommand() {
  if (m_moveCommand != nullptr) return m_moveCommand;
  auto* actor = m_owner != nullptr ? dynamic_cast<gmActorSimple*>(m_owner->GetActor()) : nullptr;
  return actor != nullptr ? AsMoveCommand(actor->GetMoveCommand()) : nullptr;
}
