#include "game/weapons/GM_WeaponManagerBase2.h"

#include "game/flow/GM_CallRecord.h"
#include "game/weapons/GM_WeaponBase2.h"

#include <algorithm>

gmWeaponManagerBase2::~gmWeaponManagerBase2() {
  for (gmWeaponBase2* weapon : m_weapons) delete weapon;
}

void gmWeaponManagerBase2::AddWeapon(gmWeaponBase2* weapon) {
  m_weapons.push_back(weapon);
  m_lent.push_back(false);
}

gmWeaponBase2* gmWeaponManagerBase2::ReserveWeapon() {
  for (std::size_t i = 0; i < m_weapons.size(); ++i) {
    if (!m_lent[i]) {
      m_lent[i] = true;
      gmCallRecord::Note("gmWeaponManagerBase2::ReserveWeapon");
      return m_weapons[i];
    }
  }
  return nullptr;
}

void gmWeaponManagerBase2::ReclaimWeapon(gmWeaponBase2* weapon) {
  auto it = std::find(m_weapons.begin(), m_weapons.end(), weapon);
  if (it == m_weapons.end()) return;
  m_lent[static_cast<std::size_t>(it - m_weapons.begin())] = false;
  gmCallRecord::Note("gmWeaponManagerBase2::ReclaimWeapon");
}

int gmWeaponManagerBase2::GetFreeCount() const {
  return static_cast<int>(std::count(m_lent.begin(), m_lent.end(), false));
}
