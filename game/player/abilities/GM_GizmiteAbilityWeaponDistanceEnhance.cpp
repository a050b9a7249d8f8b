/*
 * Has the weapon system adjust its ranges once when the ability is built and once when it is
 * destroyed; without a weapon system both are skipped.
 */
#include "game/player/abilities/GM_GizmiteAbilityWeaponDistanceEnhance.h"

#include "game/weapons/GM_WeaponSystem2.h"

gmGizmiteAbilityWeaponDistanceEnhance::gmGizmiteAbilityWeaponDistanceEnhance(gmMorphonActor* actor)
    : gmGizmiteAbility(c_id, actor) {
  if (gmWeaponSystem2::s_instance != nullptr) gmWeaponSystem2::s_instance->AdjustWeaponRange();
}

gmGizmiteAbilityWeaponDistanceEnhance::~gmGizmiteAbilityWeaponDistanceEnhance() {
  if (gmWeaponSystem2::s_instance != nullptr) gmWeaponSystem2::s_instance->AdjustWeaponRange();
}
