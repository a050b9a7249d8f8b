// The weapons of one weapon manager: free ones to lend, active ones lent to their holders.
#pragma once
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/managers/GM_WeaponPoolList.h"

class gmWeapon2Pool {
 public:
  void AddWeapon(gmWeaponBase2* weapon) { m_list.Add(weapon); }
  gmWeaponBase2* ReserveFreeWeapon() { return m_list.Reserve(); }
  void ReleaseWeapon(gmWeaponBase2* weapon) { m_list.Release(weapon); }
  gmWeaponBase2* GetFirstActiveWeapon() const { return m_list.FirstActive(); }
  gmWeaponBase2* GetNextWeapon(const gmWeaponBase2* weapon) const { return m_list.Next(weapon); }
  int GetFreeWeaponCount() const { return m_list.FreeCount(0); }
  void DeleteAllWeapon() { m_list.DeleteAll(); }

 private:
  gmWeaponPoolList<gmWeaponBase2> m_list;
};
