/*
 * Turns the actor's node towards `position` by one step per update, finishing when the turn
 * routine returns exactly 0.
 */
#include "game/ai/actions/GM_AIAction_TurnToPosition.h"

#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/commands/GM_ScriptRoutines.h"

void gmAIAction_TurnToPosition::Update(float dt) {
  gmActorBase* actor = GetActor();
  if (actor == nullptr) return;
  if (gmScriptRoutines::TurnTowardsWorldPosition2D(actor->GetNode(), c_turnRate, dt, position, 0) == 0.0f) Finish();
}
