/*
 * Sets the riot shield's health anew each time the body is lent, so nothing carries over from the
 * last creature, and manages the type's shared data.
 */
#include "game/actors/GM_ActorMediumGrunt.h"

#include "game/actors/GM_ActorTypeStaticData.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_CreatureMediumGrunt.h"

#include <algorithm>

gmActorTypeStaticData* gmActorMediumGrunt::s_staticData = nullptr;

void gmActorMediumGrunt::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorMediumGrunt");
}

void gmActorMediumGrunt::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

void gmActorMediumGrunt::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) {
  gmActorGruntForm::DoInitialise(position, orientation, creature);
  // Null for a creature of another class, which then counts as having no shield.
  const auto* medium = dynamic_cast<const gmCreatureMediumGrunt*>(creature);
  const bool shield = medium != nullptr && (medium->GetEquipment() & gmCreatureMediumGrunt::c_equipShield) != 0;
  // With no "ShieldHealth" and a multiplier of 1.5, the shield starts at 100 * 1.5 = 150.
  m_riotShieldHealth =
      shield ? gmCreatureDataManager::GetFloat(creature, DataElement_ShieldHealth, c_defaultShieldHealth) * GetHealthMultiplier() : 0.0f;
}

void gmActorMediumGrunt::SetRiotShieldHealth(float health, mlVector3D*) {
  m_riotShieldHealth = std::max(health, 0.0f);
}
