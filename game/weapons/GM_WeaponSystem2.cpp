#include "game/weapons/GM_WeaponSystem2.h"

#include "game/flow/GM_MetaGame.h"
#include "game/flow/GM_MetaGameBonusModifiers.h"
#include "game/flow/GM_MetaGameStaticData.h"

gmWeaponSystem2* gmWeaponSystem2::s_instance = nullptr;

namespace {

bool IsBuildable(gmWeaponTypes::WeaponType type) {
  return type >= 0 && type < gmWeaponTypes::c_weaponTypeCount;
}

}  // namespace

gmWeaponSystem2::gmWeaponSystem2() {
  s_instance = this;
}

gmWeaponSystem2::~gmWeaponSystem2() {
  if (s_instance == this) s_instance = nullptr;
}

void gmWeaponSystem2::IncreaseWeaponCount(gmWeaponTypes::WeaponType type, int count) {
  if (IsBuildable(type)) m_counts[type] += count;
}

void gmWeaponSystem2::SetWeaponCount(gmWeaponTypes::WeaponType type, int count) {
  if (IsBuildable(type)) m_counts[type] = count;
}

int gmWeaponSystem2::GetWeaponCount(gmWeaponTypes::WeaponType type) const {
  return IsBuildable(type) ? m_counts[type] : 0;
}

gmWeaponManagerBase2* gmWeaponSystem2::GetWeaponManager(gmWeaponTypes::WeaponType type) const {
  return IsBuildable(type) ? m_managers[type] : nullptr;
}

void gmWeaponSystem2::SetWeaponManager(gmWeaponTypes::WeaponType type, gmWeaponManagerBase2* manager) {
  if (IsBuildable(type)) m_managers[type] = manager;
}

void gmWeaponSystem2::CreateWeaponGroup(int groupMask) {
  m_createdGroups |= groupMask;
  ++m_createCalls;
}

void gmWeaponSystem2::AdjustWeaponRange() {
  const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
  // Without the range companion's record there is no bonus to apply.
  if (gmMetaGame::GetBonusModifiers() == nullptr || tuning == nullptr ||
      tuning->GetGizmiteStaticData(gmMetaGameBonusModifiers::c_rangeGizmite) == nullptr) {
    m_rangeMultiplier = 1.0f;
    return;
  }
  m_rangeMultiplier = gmMetaGame::GetBonusModifiers()->GetTotalRangedWeaponDistanceBonusMultiplier();
}
