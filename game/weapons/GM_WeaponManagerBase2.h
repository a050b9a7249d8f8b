// Lends the weapons of one weapon type and takes them back.
// Least form: it lends the weapons it was given (owning them) and records each reservation and reclaim.
#pragma once
#include <vector>

class gmWeaponBase2;

class gmWeaponManagerBase2 {
 public:
  gmWeaponManagerBase2() = default;
  virtual ~gmWeaponManagerBase2();
  gmWeaponManagerBase2(const gmWeaponManagerBase2&) = delete;
  gmWeaponManagerBase2& operator=(const gmWeaponManagerBase2&) = delete;

  // The manager owns the weapon from then on.
  void AddWeapon(gmWeaponBase2* weapon);
  // A free weapon, or null when all are lent.
  virtual gmWeaponBase2* ReserveWeapon();
  virtual void ReclaimWeapon(gmWeaponBase2* weapon);
  int GetFreeCount() const;
  // Whether the type's launcher may fire again (a mine launcher refuses while too many of its mines are out);
  // the least form answers what it was last told.
  virtual bool CanFire() const { return m_canFire; }
  void SetCanFire(bool canFire) { m_canFire = canFire; }

 private:
  std::vector<gmWeaponBase2*> m_weapons;
  std::vector<bool> m_lent;
  bool m_canFire = true;
};
