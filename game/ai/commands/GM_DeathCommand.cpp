/*
 * Sets the actor's dead flag on each update; Start ignores its damage details.
 */
#include "game/ai/commands/GM_DeathCommand.h"

#include "game/actors/actors/GM_ActorSimple.h"

void gmDeathCommand::Update(float) {
  if (GetActor() != nullptr) GetActor()->SetDead(true);
}

bool gmDeathCommand::Start(const gmDamageDetails&, std::vector<mlVector3D>*) {
  return StartCommand();
}
