#include "game/weapons/traits/GM_CreatureTraits.h"

namespace {
// The weapons whose hits of type 0x10 or 0x20 may still throw a creature into its ragdoll: the blast, the
// rockets and homing missiles, the flak, grenades, cannons, mines and the plasma and heavy cannons.
constexpr std::uint32_t c_explosiveWeapons[] = {2, 6, 7, 8, 13, 15, 17, 19, 20, 47, 53, 56};
}  // namespace

gmCreatureTraits::gmCreatureTraits()
    : m_value0(0.9f), m_value1(4.0f), m_bigHitFraction(0.095f), m_reactionMasks{0u, 0u, c_defaultRagdollMask} {
  m_weapons.reserve(c_weaponRoom);
}

void gmCreatureTraits::Clear() {
  m_weapons.clear();
  m_weapons.reserve(c_weaponRoom);
  m_shield = nullptr;
}

const gmWeaponTraits* gmCreatureTraits::GetWeapon(int index) const {
  if (index < 0 || index >= GetWeaponCount()) return nullptr;
  return m_weapons[static_cast<std::size_t>(index)];
}

int gmCreatureTraits::GetAttackReaction(std::uint32_t hitType, std::uint32_t weaponType) const {
  int reaction = c_reactionNone;
  for (int i = 0; i < 3; ++i)
    if ((m_reactionMasks[i] & hitType) != 0) {
      reaction = i;
      break;
    }
  if (reaction != c_reactionRagdoll || (hitType != 0x10u && hitType != 0x20u)) return reaction;
  for (std::uint32_t weapon : c_explosiveWeapons)
    if (weapon == weaponType) return c_reactionRagdoll;
  return c_reactionNone;
}
