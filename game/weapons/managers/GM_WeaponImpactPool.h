// The impacts of one weapon manager: free ones for the next hit, active ones playing.
#pragma once
#include "game/weapons/managers/GM_WeaponImpactBase.h"
#include "game/weapons/managers/GM_WeaponPoolList.h"

class gmWeaponImpactPool {
 public:
  void AddImpact(gmWeaponImpactBase* impact) { m_list.Add(impact); }
  gmWeaponImpactBase* ReserveImpact() { return m_list.Reserve(); }
  void ReleaseImpact(gmWeaponImpactBase* impact) { m_list.Release(impact); }
  gmWeaponImpactBase* GetFirstActiveImpact() const { return m_list.FirstActive(); }
  gmWeaponImpactBase* GetFirstFreeImpact() const { return m_list.FirstFree(); }
  gmWeaponImpactBase* GetNextImpact(const gmWeaponImpactBase* impact) const { return m_list.Next(impact); }
  // Every impact playing reset and freed.
  void Reset() { m_list.ResetAll(); }
  void DeleteAllImpact() { m_list.DeleteAll(); }

 private:
  gmWeaponPoolList<gmWeaponImpactBase> m_list;
};
