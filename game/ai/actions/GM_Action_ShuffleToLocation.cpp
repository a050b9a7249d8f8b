/*
 * Supplies the move-to-location base with a pool and a choice of move command. One GetAction takes
 * a path already found; the other takes a destination, for which the base must first wait for a
 * path.
 */
#include "game/ai/actions/GM_Action_ShuffleToLocation.h"

#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/creature/GM_CreatureAI.h"

utSimpleObjectPool<gmAction_ShuffleToLocation> gmAction_ShuffleToLocation::s_pool;

gmAIAction* gmAction_ShuffleToLocation::GetAction(gmCreatureAI* creature, utPathResult* path, gmPositionable* target,
                                                  unsigned long flags) {
  gmAction_ShuffleToLocation* action = s_pool.GetObject();
  action->Setup(creature, path, target, flags);
  return action;
}

gmAIAction* gmAction_ShuffleToLocation::GetAction(gmCreatureAI* creature, const mlVector3D& destination,
                                                  gmPositionable* target, unsigned long flags) {
  gmAction_ShuffleToLocation* action = s_pool.GetObject();
  action->SetupNoPathYet(creature, destination, target, flags);
  return action;
}

gmMoveCommand* gmAction_ShuffleToLocation::GetMoveCommand() {
  auto* actor = m_owner != nullptr ? dynamic_cast<gmActorSimple*>(m_owner->GetActor()) : nullptr;
  if (actor == nullptr) return nullptr;
  // The shuffle is preferred. When the actor has none, or it is not a move command, the ordinary
  // move command serves instead, and the result may still be null.
  if (gmMoveCommand* shuffle = AsMoveCommand(actor->GetShuffleCommand())) return shuffle;
  return AsMoveCommand(actor->GetMoveCommand());
}
