// A creature's attack reactions and its weapon and shield traits. Stand-in for the weapon system's: the
// three reaction masks, the big-hit fraction, the weapon list and the equipment flags.
#pragma once
#include <cstdint>
#include <vector>

class gmWeaponTraits;

class gmCreatureTraits {
 public:
  static constexpr std::uint32_t c_flagHasShield = 0x1u;
  static constexpr std::uint32_t c_flagHasGrenades = 0x2u;
  static constexpr int c_weaponRoom = 4;

  gmCreatureTraits();

  // Empties the weapon list and drops the shield.
  void Clear();
  void AddWeapon(const gmWeaponTraits* weapon) { m_weapons.push_back(weapon); }
  void SetShield(const gmWeaponTraits* shield) { m_shield = shield; }
  const gmWeaponTraits* GetShield() const { return m_shield; }
  // Null outside the list.
  const gmWeaponTraits* GetWeapon(int index) const;
  int GetWeaponCount() const { return static_cast<int>(m_weapons.size()); }
  // 0..2: the first reaction mask sharing a bit with the damage type; 3 when none. The type exactly 0x10
  // or 0x20 keeps 2 only for the listed weapon types.
  int GetAttackReaction(std::uint32_t damageType, std::uint32_t weaponType) const;
  float GetBigHitFraction() const { return m_bigHitFraction; }
  // Reaction mask 0 to 2 (the creature types set theirs); others are ignored.
  void SetReactionMask(int index, std::uint32_t mask) {
    if (index >= 0 && index < 3) m_reactionMasks[index] = mask;
  }
  std::uint32_t GetFlags() const { return m_flags; }
  void SetFlags(std::uint32_t flags) { m_flags = flags; }
  float GetValue0() const { return m_value0; }
  float GetValue1() const { return m_value1; }

 private:
  std::uint32_t m_reactionMasks[3];
  float m_bigHitFraction;
  float m_value0;
  float m_value1;
  std::vector<const gmWeaponTraits*> m_weapons;
  const gmWeaponTraits* m_shield = nullptr;
  std::uint32_t m_flags = 0;
};
