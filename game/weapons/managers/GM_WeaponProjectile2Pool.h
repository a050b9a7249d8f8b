// The projectiles of one weapon manager: free ones for the next shot, active ones in flight.
#pragma once
#include "game/weapons/managers/GM_WeaponPoolList.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

class gmWeaponProjectile2Pool {
 public:
  void AddProjectile(gmWeaponProjectileBase2* projectile) { m_list.Add(projectile); }
  gmWeaponProjectileBase2* ReserveProjectile() { return m_list.Reserve(); }
  void ReleaseProjectile(gmWeaponProjectileBase2* projectile) { m_list.Release(projectile); }
  gmWeaponProjectileBase2* GetFirstActiveProjectile() const { return m_list.FirstActive(); }
  gmWeaponProjectileBase2* GetNextProjectile(const gmWeaponProjectileBase2* projectile) const {
    return m_list.Next(projectile);
  }
  // Free projectiles up to the limit; all with a limit of 0 or less.
  int GetFreeProjectileCount(int limit) const { return m_list.FreeCount(limit); }
  // Every projectile in flight reset and freed.
  void Reset() { m_list.ResetAll(); }
  void DeleteAllProjectiles() { m_list.DeleteAll(); }

 private:
  gmWeaponPoolList<gmWeaponProjectileBase2> m_list;
};
