// What an AI creature fights with and how it reacts to hits: its weapons, its shield, three tuning values
// and the three reaction masks (reaction 0, reaction 1 and the ragdoll), with the equipment flags its
// combat goals read. Every thinking creature holds one; each creature type fills it.
#pragma once
#include <cstdint>
#include <vector>

class gmShieldTraits;
class gmWeaponTraits;

class gmCreatureTraits {
 public:
  static constexpr std::uint32_t c_flagHasShield = 0x1u;
  static constexpr std::uint32_t c_flagHasGrenades = 0x2u;
  static constexpr int c_weaponRoom = 4;
  // The hits that throw a creature into its ragdoll unless its type says otherwise.
  static constexpr std::uint32_t c_defaultRagdollMask = 0x3C00u;
  // The reactions GetAttackReaction answers.
  static constexpr int c_reactionRagdoll = 2;
  static constexpr int c_reactionNone = 3;

  // Weapons empty (room for 4), no shield, tuning 0.9, 4.0 and 0.095, masks 0, 0 and 0x3C00.
  gmCreatureTraits();

  // Empties the weapon list and drops the shield; tuning values and masks stay.
  void Clear();
  void AddWeapon(const gmWeaponTraits* weapon) { m_weapons.push_back(weapon); }
  void SetShield(const gmShieldTraits* shield) { m_shield = shield; }
  const gmShieldTraits* GetShield() const { return m_shield; }
  // Null outside the list.
  const gmWeaponTraits* GetWeapon(int index) const;
  int GetWeaponCount() const { return static_cast<int>(m_weapons.size()); }
  // The first reaction mask (0, 1, 2) sharing a bit with the hit type, 3 when none does. The ragdoll for a
  // hit of type 0x10 or 0x20 is granted to explosive weapons only.
  int GetAttackReaction(std::uint32_t hitType, std::uint32_t weaponType) const;
  void SetRagdollAttackReactionTypes(std::uint32_t mask) { m_reactionMasks[c_reactionRagdoll] = mask; }
  // Reaction mask 0 to 2; others are ignored.
  void SetReactionMask(int index, std::uint32_t mask) {
    if (index >= 0 && index < 3) m_reactionMasks[index] = mask;
  }
  std::uint32_t GetReactionMask(int index) const { return index >= 0 && index < 3 ? m_reactionMasks[index] : 0u; }
  // The damage reaction threshold the knowledge model records hits with.
  float GetBigHitFraction() const { return m_bigHitFraction; }
  std::uint32_t GetFlags() const { return m_flags; }
  void SetFlags(std::uint32_t flags) { m_flags = flags; }
  // The first tuning value (1.0 for the medium soldier and the sergeant) and the closest combat distance.
  float GetValue0() const { return m_value0; }
  float GetValue1() const { return m_value1; }
  void SetValue0(float value) { m_value0 = value; }
  void SetValue1(float value) { m_value1 = value; }

 private:
  std::vector<const gmWeaponTraits*> m_weapons;
  const gmShieldTraits* m_shield = nullptr;
  float m_value0;
  float m_value1;
  float m_bigHitFraction;
  std::uint32_t m_reactionMasks[3];
  std::uint32_t m_flags = 0;
};
