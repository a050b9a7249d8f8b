// The one weapon system: a weapon manager per weapon type, sized by the counts that the level's start-up
// reserves before the weapon groups are built.
// Stand-in: counts the reservations and notes the groups asked for; group 0 (the companions' weapons, 3 to 27)
// gets least-form managers whose weapons record their shots, sized by the counts, with the range their logic
// kind has by default; it also lends the weapons of the managers it is given.
#pragma once
#include "game/weapons/GM_WeaponTypes.h"

#include <memory>

class gmWeaponLogicAttribute;
class gmWeaponManagerBase2;

class gmWeaponSystem2 {
 public:
  static gmWeaponSystem2* s_instance;

  // Becomes the instance.
  gmWeaponSystem2();
  ~gmWeaponSystem2();
  gmWeaponSystem2(const gmWeaponSystem2&) = delete;
  gmWeaponSystem2& operator=(const gmWeaponSystem2&) = delete;

  // Adds to / sets the number of weapons the type's pool is built with; a type outside 0 to 67 is ignored.
  void IncreaseWeaponCount(gmWeaponTypes::WeaponType type, int count);
  void SetWeaponCount(gmWeaponTypes::WeaponType type, int count);
  int GetWeaponCount(gmWeaponTypes::WeaponType type) const;
  // The type's manager, null when none is built.
  gmWeaponManagerBase2* GetWeaponManager(gmWeaponTypes::WeaponType type) const;
  // Lends the type's weapons through the manager (not owned; null removes it; a manager the system built for
  // the type is destroyed); a type outside 0 to 67 is ignored.
  void SetWeaponManager(gmWeaponTypes::WeaponType type, gmWeaponManagerBase2* manager);
  // Applies the meta game's ranged-weapon distance multiplier of the moment to the weapons' ranges.
  // Least form: keeps the multiplier (1 until the first call).
  void AdjustWeaponRange();
  float GetRangeMultiplier() const { return m_rangeMultiplier; }
  // Builds the weapons of the groups in the mask with the counts asked for so far. Bit 0x1 builds a manager
  // for each type of group 0 whose count is above 0 and that has none yet, holding that many weapons; asking
  // again adds only what is missing.
  void CreateWeaponGroup(int groupMask);
  // The weapon types of group 0, inclusive.
  static constexpr gmWeaponTypes::WeaponType c_group0First = gmWeaponTypes::WeaponType_MachineGun1;
  static constexpr gmWeaponTypes::WeaponType c_group0Last = gmWeaponTypes::WeaponType_MachineGun1S;
  // The range a group-0 type's logic kind has by default (its "MaxTravelDistance", or fixed); 0 for the kinds
  // without one.
  static float DefaultRange(gmWeaponTypes::WeaponType type);
  // The masks CreateWeaponGroup was called with, ORed; and how often it was called.
  int GetCreatedGroups() const { return m_createdGroups; }
  int GetCreateCalls() const { return m_createCalls; }

 private:
  int m_counts[gmWeaponTypes::c_weaponTypeCount] = {};
  gmWeaponManagerBase2* m_managers[gmWeaponTypes::c_weaponTypeCount] = {};
  // The managers built here (the others are lent by their owners).
  std::unique_ptr<gmWeaponLogicAttribute> m_builtLogic[gmWeaponTypes::c_weaponTypeCount];
  std::unique_ptr<gmWeaponManagerBase2> m_built[gmWeaponTypes::c_weaponTypeCount];
  int m_createdGroups = 0;
  int m_createCalls = 0;
  float m_rangeMultiplier = 1.0f;
};
