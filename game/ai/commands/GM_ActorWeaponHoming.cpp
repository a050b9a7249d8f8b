/*
 * Hands the interest's creature to a homing weapon just before firing, and returns false without
 * firing when weapon or interest is missing.
 */
#include "game/ai/commands/GM_ActorWeaponHoming.h"

#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/weapons/homingmissile/GM_HomingMissileWeapon.h"

bool gmActorWeaponHoming::Fire(const mlVector3D&) {
  if (m_weapon == nullptr || m_interest == nullptr) return false;
  if (auto* homing = dynamic_cast<gmHomingMissileWeapon*>(m_weapon)) homing->SetTarget(m_interest->GetInterestCreature());
  return m_weapon->Fire();
}
