/*
 * Supplies the pool and the choice of command for walking a path; the base class's Setup fills in
 * the pooled action.
 */
#include "game/ai/actions/GM_Action_WalkToLocation.h"

#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/creature/GM_CreatureAI.h"

utSimpleObjectPool<gmAction_WalkToLocation> gmAction_WalkToLocation::s_pool;

gmAIAction* gmAction_WalkToLocation::GetAction(gmCreatureAI* creature, utPathResult* path, gmPositionable* target,
                                               unsigned long flags) {
  gmAction_WalkToLocation* action = s_pool.GetObject();
  action->Setup(creature, path, target, flags);
  return action;
}

gmMoveCommand* gmAction_WalkToLocation::GetMoveCommand() {
  auto* actor = m_owner != nullptr ? dynamic_cast<gmActorSimple*>(m_owner->GetActor()) : nullptr;
  if (actor == nullptr) return nullptr;
  // A walk command for which AsMoveCommand gives null also leads to the move command, so the
  // result is null only when neither fits.
  if (gmMoveCommand* walk = AsMoveCommand(actor->GetWalkCommand())) return walk;
  return AsMoveCommand(actor->GetMoveCommand());
}
