/*
 * Owns the shared data that the type's constructor hands to its base, so startup belongs before
 * the first actor is made; a repeated startup keeps the existing data.
 */
#include "game/actors/GM_ActorArtilleryGuy.h"

#include "game/actors/GM_ActorTypeStaticData.h"
#include "game/ai/commands/GM_CommandBase.h"

gmActorTypeStaticData* gmActorArtilleryGuy::s_staticData = nullptr;

void gmActorArtilleryGuy::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorArtilleryGuy");
}

void gmActorArtilleryGuy::StaticShutdown() {
  delete s_staticData;
  // Null lets a later startup build the data again.
  s_staticData = nullptr;
}

bool gmActorArtilleryGuy::CanStartAttack() {
  gmCommandBase* attack = GetAttackCommand(0);
  return attack != nullptr && !attack->IsActive();
}
