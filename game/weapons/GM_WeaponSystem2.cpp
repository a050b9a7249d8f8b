#include "game/weapons/GM_WeaponSystem2.h"

gmWeaponSystem2* gmWeaponSystem2::s_instance = nullptr;

void gmWeaponSystem2::Startup() {
  if (s_instance == nullptr) s_instance = new gmWeaponSystem2;
}

void gmWeaponSystem2::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}

void gmWeaponSystem2::IncreaseWeaponCount(int type, int count) {
  if (type >= 0 && type < c_weaponTypeCount) m_counts[type] += count;
}

void gmWeaponSystem2::SetWeaponCount(int type, int count) {
  if (type >= 0 && type < c_weaponTypeCount) m_counts[type] = count;
}

int gmWeaponSystem2::GetWeaponCount(int type) const {
  return type >= 0 && type < c_weaponTypeCount ? m_counts[type] : 0;
}

void gmWeaponSystem2::CreateWeaponGroup(int groupMask) {
  m_lastGroupMask = groupMask;
  m_createdGroups |= groupMask;
}
