#include "game/weapons/GM_WeaponSystem2.h"

#include "game/flow/GM_MetaGame.h"
#include "game/flow/GM_MetaGameBonusModifiers.h"
#include "game/flow/GM_MetaGameStaticData.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponLogicAttribute.h"
#include "game/weapons/GM_WeaponManagerBase2.h"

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
  if (!IsBuildable(type)) return;
  m_managers[type] = manager;
  if (m_built[type].get() != manager) {
    m_built[type].reset();
    m_builtLogic[type].reset();
  }
}

float gmWeaponSystem2::DefaultRange(gmWeaponTypes::WeaponType type) {
  using WT = gmWeaponTypes;
  switch (type) {
    // Straight projectiles and the twist rocket: 200; launchers of straight projectiles take that of their
    // sub-logic.
    case WT::WeaponType_MachineGun1:
    case WT::WeaponType_MachineGun2:
    case WT::WeaponType_MachineGun3:
    case WT::WeaponType_UltimatePrimary:
    case WT::WeaponType_MachineGun1S:
    case WT::WeaponType_SniperRifle:
    case WT::WeaponType_RocketLauncher1:
    case WT::WeaponType_ImpactGun:
    case WT::WeaponType_UltimateSecondary:
      return 200.0f;
    case WT::WeaponType_HomingMissile1:
    case WT::WeaponType_HomingMissile2:
      return 600.0f;
    case WT::WeaponType_RibbonBeam2:
    case WT::WeaponType_RibbonBeam3:
      return 400.0f;
    case WT::WeaponType_ElectricArc1:
    case WT::WeaponType_ElectricArc2:
    case WT::WeaponType_TractorBeam:
      return 100.0f;
    // Launchers of lobbed shots (and the vortex cannon, which has no sub-logic): a missing sub-logic counts
    // as 1.
    case WT::WeaponType_Cannon:
    case WT::WeaponType_LimpetMine:
    case WT::WeaponType_DropMine:
    case WT::WeaponType_DarkVitrion:
    case WT::WeaponType_Scrambler:
    case WT::WeaponType_VortexCannon:
      return 1.0f;
    default:
      return 0.0f;
  }
}

void gmWeaponSystem2::CreateWeaponGroup(int groupMask) {
  m_createdGroups |= groupMask;
  ++m_createCalls;
  if ((groupMask & 1) == 0) return;
  for (int index = c_group0First; index <= c_group0Last; ++index) {
    const auto type = static_cast<gmWeaponTypes::WeaponType>(index);
    if (m_managers[type] != nullptr || m_counts[type] <= 0) continue;
    m_builtLogic[type] = std::make_unique<gmWeaponLogicAttribute>();
    m_builtLogic[type]->SetRange(DefaultRange(type));
    m_built[type] = std::make_unique<gmWeaponManagerBase2>();
    for (int i = 0; i < m_counts[type]; ++i) {
      auto* weapon = new gmWeaponBase2(m_builtLogic[type].get());
      weapon->SetReportName(gmWeaponTypes::GetWeaponStringFromType(type));
      m_built[type]->AddWeapon(weapon);
    }
    m_managers[type] = m_built[type].get();
  }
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
