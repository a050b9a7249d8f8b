// What the Gizmites linked to the character do to three of its values: the range of its ranged weapons,
// the damage of its melee hits and the maximum of its Vitrion gauge. Recomputed on every call from the
// linked Gizmites (the final episode's set in episode 7) and their tuning.
#pragma once
#include <cstdint>

class gmMetaGameBonusModifiers {
 public:
  // The Gizmite whose link keeps the ranged weapons at their full range.
  static constexpr std::uint64_t c_rangeGizmite = 1ull << 39;

  // 1 with the range Gizmite linked; else 1 less its "RangeBonus".
  float GetTotalRangedWeaponDistanceBonusMultiplier() const;
  // 1 plus the "MeleeDamageBonus" of each linked Gizmite.
  float GetTotalMeleeDamageBonusMultiplier() const;
  // 1 plus the "VitrionMaximumBonus" of each team with two or more Gizmites linked, once per team.
  float GetHealthBonusMultiplier() const;
};
