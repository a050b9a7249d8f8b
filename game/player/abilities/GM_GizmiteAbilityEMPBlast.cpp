/*
 * Each pulse registers one blast with the manager of this ability's weapon type, at the creature's
 * position and with the creature itself.
 */
#include "game/player/abilities/GM_GizmiteAbilityEMPBlast.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/explosions/GM_EMPManager.h"

void gmGizmiteAbilityEMPBlast::DoPulse(gmMorphonData&, float) {
  if (gmWeaponSystem2::s_instance == nullptr || m_actor == nullptr) return;
  // No manager and a manager of another type both come out null here, so one check below covers
  // both.
  gmEMPManager* manager = dynamic_cast<gmEMPManager*>(
      gmWeaponSystem2::s_instance->GetWeaponManager(gmWeaponTypes::GizmiteWeaponToWeaponType(c_id, false)));
  gmCreatureBase* creature = m_actor->GetCreature();
  if (manager == nullptr || creature == nullptr) return;
  manager->RegisterEMPBlast(creature->GetPosition(), creature);
}
