/*
 * Holds three constant weapon and shield records and the lookups on one creature's traits: its
 * weapons and its reaction to an attack. Reaction masks are tried from index 0 up, so the lower
 * index wins when two share a bit.
 */
#include "game/ai/creature/GM_CreatureTraits.h"

#include "game/ai/creature/GM_WeaponTraits.h"

const gmWeaponTraits c_weaponTraitsLaserBolt = {0, false, 1.0f, 70.0f, 1.0f, 160.0f};
const gmWeaponTraits c_weaponTraitsMelee = {1, false, 0.0f, 0.5f, 0.0f, 0.5f};
const gmWeaponTraits c_shieldTraitsMediumGrunt = {-1, true, 0.0f, 0.0f, 0.0f, 0.0f};

gmCreatureTraits::gmCreatureTraits()
    : m_reactionMasks{0u, 0u, 0x3BF4u}, m_bigHitFraction(0.095f), m_value0(0.9f), m_value1(4.0f) {
  m_weapons.reserve(c_weaponRoom);
}

void gmCreatureTraits::Clear() {
  m_weapons.clear();
  m_shield = nullptr;
}

const gmWeaponTraits* gmCreatureTraits::GetWeapon(int index) const {
  if (index < 0 || index >= GetWeaponCount()) return nullptr;
  return m_weapons[index];
}

int gmCreatureTraits::GetAttackReaction(std::uint32_t damageType, std::uint32_t weaponType) const {
  int reaction = 3;
  for (int i = 0; i < 3; ++i)
    if ((m_reactionMasks[i] & damageType) != 0) {
      reaction = i;
      break;
    }
  // With the default masks, damage type 0x10 first gives 2; weapon type 5 is not listed, so the
  // result becomes 3.
  if (reaction == 2 && (damageType == 0x10u || damageType == 0x20u)) {
    static constexpr std::uint32_t kKeep[] = {2, 6, 7, 8, 13, 15, 17, 19, 20, 47, 53, 56};
    bool keep = false;
    for (std::uint32_t w : kKeep) keep = keep || w == weaponType;
    if (!keep) reaction = 3;
  }
  return reaction;
}
