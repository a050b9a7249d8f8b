// The one weapon system: a weapon manager per weapon type, sized by the counts that the level's start-up
// reserves before the weapon groups are built.
// Stand-in: counts the reservations and notes the groups asked for; builds no managers or weapons yet, but
// lends the weapons of the managers it is given.
#pragma once
#include "game/weapons/GM_WeaponTypes.h"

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
  // Lends the type's weapons through the manager (not owned; null removes it); a type outside 0 to 67 is
  // ignored.
  void SetWeaponManager(gmWeaponTypes::WeaponType type, gmWeaponManagerBase2* manager);
  // Applies the meta game's ranged-weapon distance multiplier of the moment to the weapons' ranges.
  // Least form: keeps the multiplier (1 until the first call).
  void AdjustWeaponRange();
  float GetRangeMultiplier() const { return m_rangeMultiplier; }
  // Builds the weapons of the groups in the mask with the counts asked for so far.
  void CreateWeaponGroup(int groupMask);
  // The masks CreateWeaponGroup was called with, ORed; and how often it was called.
  int GetCreatedGroups() const { return m_createdGroups; }
  int GetCreateCalls() const { return m_createCalls; }

 private:
  int m_counts[gmWeaponTypes::c_weaponTypeCount] = {};
  gmWeaponManagerBase2* m_managers[gmWeaponTypes::c_weaponTypeCount] = {};
  int m_createdGroups = 0;
  int m_createCalls = 0;
  float m_rangeMultiplier = 1.0f;
};
