/*
 * Holds up to two sub-logics and two sub-damages and passes loading, range and multiplier calls on
 * to whatever occupies the slots. The slots start null and are filled through SetLogic and
 * SetDamage, which has to happen before LoadAttribute, because loading fills the sub-attributes it
 * finds and creates none. A filled slot is owned here, so it is deleted on replacement and on
 * destruction.
 */
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Launcher.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"

#include <algorithm>

namespace gmWeaponLogicAttribute_LauncherImpl {

bool InSlot(int index) {
  return index >= 0 && index < gmWeaponLogicAttribute_Launcher::c_slotCount;
}

}  // namespace gmWeaponLogicAttribute_LauncherImpl

gmWeaponLogicAttribute_Launcher::~gmWeaponLogicAttribute_Launcher() {
  for (int i = 0; i < c_slotCount; ++i) {
    delete m_logic[i];
    delete m_damage[i];
  }
}

void gmWeaponLogicAttribute_Launcher::LoadAttribute(dbObject* object) {
  using Reader = gmWeaponAttributeReader;
  gmWeaponAttributeReader::ReadFloat(object, "Duration", duration);
  gmWeaponAttributeReader::ReadFloat(object, "Radius", radius);
  static const char* const c_logicKeys[c_slotCount] = {"Logic1", "Logic2"};
  static const char* const c_damageKeys[c_slotCount] = {"Damage1", "Damage2"};
  for (int i = 0; i < c_slotCount; ++i) {
    // An empty slot is passed over even when the record links an object for it, so a sub-attribute
    // put in after loading keeps its defaults.
    if (m_logic[i] == nullptr) continue;
    if (dbObject* linked = Reader::Linked(object, c_logicKeys[i])) m_logic[i]->LoadAttribute(linked);
  }
  for (int i = 0; i < c_slotCount; ++i) {
    if (m_damage[i] == nullptr) continue;
    if (dbObject* linked = Reader::Linked(object, c_damageKeys[i])) m_damage[i]->LoadAttribute(linked);
  }
}

float gmWeaponLogicAttribute_Launcher::GetRange() const {
  float range = m_logic[0] != nullptr ? m_logic[0]->GetRange() : 1.0f;
  // A first logic reaching 600 with an empty second slot gives max(600, 1) = 600; two empty slots
  // give 1, not 0.
  return std::max(range, m_logic[1] != nullptr ? m_logic[1]->GetRange() : 1.0f);
}

void gmWeaponLogicAttribute_Launcher::SetWeaponRangeMultiplier(float multiplier) {
  for (gmWeaponLogicAttribute* logic : m_logic) {
    if (logic != nullptr) logic->SetWeaponRangeMultiplier(multiplier);
  }
}

gmWeaponLogicAttribute* gmWeaponLogicAttribute_Launcher::GetLogic(int index) const {
  return gmWeaponLogicAttribute_LauncherImpl::InSlot(index) ? m_logic[index] : nullptr;
}

gmWeaponDamageAttribute* gmWeaponLogicAttribute_Launcher::GetDamage(int index) const {
  return gmWeaponLogicAttribute_LauncherImpl::InSlot(index) ? m_damage[index] : nullptr;
}

void gmWeaponLogicAttribute_Launcher::SetLogic(int index, gmWeaponLogicAttribute* logic) {
  if (!gmWeaponLogicAttribute_LauncherImpl::InSlot(index)) return;
  // The old occupant dies here, so a pointer obtained earlier from GetLogic must not be used
  // afterwards.
  delete m_logic[index];
  m_logic[index] = logic;
}

void gmWeaponLogicAttribute_Launcher::SetDamage(int index, gmWeaponDamageAttribute* damage) {
  if (!gmWeaponLogicAttribute_LauncherImpl::InSlot(index)) return;
  delete m_damage[index];
  m_damage[index] = damage;
}
