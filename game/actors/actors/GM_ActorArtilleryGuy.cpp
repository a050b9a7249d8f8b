/*
 * Manages the data shared by all artillery actors, decides whether a new salvo may start and reads
 * the creature's weapon error. The shared data has to be built before the first actor, because the
 * constructor hands its pointer to the grunt form.
 */
#include "game/actors/actors/GM_ActorArtilleryGuy.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/commands/GM_AttackArtilleryGuyMortar.h"
#include "game/ai/commands/GM_CommandBase.h"

gmActorTypeStaticData* gmActorArtilleryGuy::s_staticData = nullptr;

void gmActorArtilleryGuy::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorArtilleryGuy");
}

void gmActorArtilleryGuy::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

bool gmActorArtilleryGuy::CanStartAttack() {
  gmCommandBase* attack = GetAttackCommand(0);
  if (attack == nullptr) return false;
  // A running mortar command still passes, while another kind of command has to finish first.
  return !attack->IsActive() || dynamic_cast<gmAttackArtilleryGuyMortar*>(attack) != nullptr;
}

void gmActorArtilleryGuy::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  gmActorGruntForm::DoInitialise(position, orientation, creature);
  const gmInitialCreatureData* data = creature != nullptr ? creature->GetInitialData() : nullptr;
  // Set on each initialisation, so a reused actor doesn't keep the previous creature's error.
  m_weaponError = data != nullptr ? static_cast<float>(data->GetInteger(DataElement_WeaponError, 50)) : c_defaultWeaponError;
}
