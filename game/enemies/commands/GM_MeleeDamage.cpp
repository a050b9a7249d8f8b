/*
 * Reads one blow's damage, testing the indices before the cast to the enum and the type's tuning
 * before the damage is asked for, with 0 as the answer to each failure.
 */
#include "game/enemies/commands/GM_MeleeDamage.h"

#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/GM_WeaponTypes.h"

float gmMeleeDamage(int meleeType, int attack) {
  const gmWeaponSystem2* weapons = gmWeaponSystem2::s_instance;
  if (weapons == nullptr || meleeType < 0 || meleeType >= gmWeaponTypes::c_meleeTypeCount || attack < 0 || attack > 2)
    return 0.0f;
  const auto type = static_cast<gmWeaponTypes::MeleeType>(meleeType);
  if (weapons->GetMeleeAttribute(type) == nullptr) return 0.0f;
  return weapons->GetMeleeDamage(type, attack);
}
