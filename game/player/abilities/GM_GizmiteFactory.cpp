#include "game/player/GM_GizmiteFactory.h"

#include "game/player/GM_GizmiteAbilityAreaEffectScrambler.h"
#include "game/player/GM_GizmiteAbilityArmor.h"
#include "game/player/GM_GizmiteAbilityAssaultBlaster.h"
#include "game/player/GM_GizmiteAbilityAutoRepair.h"
#include "game/player/GM_GizmiteAbilityBallisticShield.h"
#include "game/player/GM_GizmiteAbilityBoostJump.h"
#include "game/player/GM_GizmiteAbilityClusterRocket.h"
#include "game/player/GM_GizmiteAbilityDarkVitrionBlaster.h"
#include "game/player/GM_GizmiteAbilityDash.h"
#include "game/player/GM_GizmiteAbilityDecoyLauncher.h"
#include "game/player/GM_GizmiteAbilityDropMine.h"
#include "game/player/GM_GizmiteAbilityEMPBlast.h"
#include "game/player/GM_GizmiteAbilityElectricArcGun.h"
#include "game/player/GM_GizmiteAbilityElectroField.h"
#include "game/player/GM_GizmiteAbilityEmergencyWarpGate.h"
#include "game/player/GM_GizmiteAbilityEnhancedDash.h"
#include "game/player/GM_GizmiteAbilityFlakBurst.h"
#include "game/player/GM_GizmiteAbilityGizmiteSensor.h"
#include "game/player/GM_GizmiteAbilityGlide.h"
#include "game/player/GM_GizmiteAbilityGrenadeLauncher.h"
#include "game/player/GM_GizmiteAbilityHeavyArmor.h"
#include "game/player/GM_GizmiteAbilityHeavyAssaultBlaster.h"
#include "game/player/GM_GizmiteAbilityHeavyClusterRocket.h"
#include "game/player/GM_GizmiteAbilityHeavyElectricArcGun.h"
#include "game/player/GM_GizmiteAbilityHeavyHomingMissile.h"
#include "game/player/GM_GizmiteAbilityHeavyRibbonBeam.h"
#include "game/player/GM_GizmiteAbilityHomingMissile.h"
#include "game/player/GM_GizmiteAbilityImpactGun.h"
#include "game/player/GM_GizmiteAbilityJetPack.h"
#include "game/player/GM_GizmiteAbilityLimpetMine.h"
#include "game/player/GM_GizmiteAbilityMeleeDamageEnhance.h"
#include "game/player/GM_GizmiteAbilityReflectionShield.h"
#include "game/player/GM_GizmiteAbilityRevive.h"
#include "game/player/GM_GizmiteAbilitySniperRifle.h"
#include "game/player/GM_GizmiteAbilityStealth.h"
#include "game/player/GM_GizmiteAbilitySuperHeavyArmor.h"
#include "game/player/GM_GizmiteAbilitySuperHeavyAssaultBlaster.h"
#include "game/player/GM_GizmiteAbilitySuperHeavyCannon.h"
#include "game/player/GM_GizmiteAbilitySuperHeavyRibbonBeam.h"
#include "game/player/GM_GizmiteAbilityTractorBeam.h"
#include "game/player/GM_GizmiteAbilityUltimateCannon.h"
#include "game/player/GM_GizmiteAbilityUltimatePrimary.h"
#include "game/player/GM_GizmiteAbilityUltimateShield.h"
#include "game/player/GM_GizmiteAbilityVitrionMeleeWeapon.h"
#include "game/player/GM_GizmiteAbilityVitrionSensor.h"
#include "game/player/GM_GizmiteAbilityVitrionShield.h"
#include "game/player/GM_GizmiteAbilityVortexCannon.h"
#include "game/player/GM_GizmiteAbilityWeaponDistanceEnhance.h"

#include <algorithm>

gmGizmiteCreatorBase** gmGizmiteFactory::s_factory = nullptr;

template <typename T>
void gmGizmiteFactory::Register() {
  s_factory[BitIndex(T::c_id)] = new gmGizmiteCreator<T>();
}

void gmGizmiteFactory::Startup() {
  if (s_factory != nullptr) Shutdown();
  s_factory = new gmGizmiteCreatorBase*[c_creatorCount];
  std::fill(s_factory, s_factory + c_creatorCount, nullptr);
  Register<gmGizmiteAbilityAssaultBlaster>();
  Register<gmGizmiteAbilityHeavyAssaultBlaster>();
  Register<gmGizmiteAbilitySuperHeavyAssaultBlaster>();
  Register<gmGizmiteAbilitySuperHeavyCannon>();
  Register<gmGizmiteAbilityElectricArcGun>();
  Register<gmGizmiteAbilityHeavyElectricArcGun>();
  Register<gmGizmiteAbilityImpactGun>();
  Register<gmGizmiteAbilityHeavyRibbonBeam>();
  Register<gmGizmiteAbilitySuperHeavyRibbonBeam>();
  Register<gmGizmiteAbilityUltimatePrimary>();
  Register<gmGizmiteAbilityClusterRocket>();
  Register<gmGizmiteAbilityHeavyClusterRocket>();
  Register<gmGizmiteAbilityDarkVitrionBlaster>();
  Register<gmGizmiteAbilityDecoyLauncher>();
  Register<gmGizmiteAbilityEMPBlast>();
  Register<gmGizmiteAbilityFlakBurst>();
  Register<gmGizmiteAbilityGrenadeLauncher>();
  Register<gmGizmiteAbilityHomingMissile>();
  Register<gmGizmiteAbilityLimpetMine>();
  Register<gmGizmiteAbilityDropMine>();
  Register<gmGizmiteAbilitySniperRifle>();
  Register<gmGizmiteAbilityVortexCannon>();
  Register<gmGizmiteAbilityUltimateCannon>();
  Register<gmGizmiteAbilityElectroField>();
  Register<gmGizmiteAbilityGlide>();
  Register<gmGizmiteAbilityJetPack>();
  Register<gmGizmiteAbilityAreaEffectScrambler>();
  Register<gmGizmiteAbilityArmor>();
  Register<gmGizmiteAbilityHeavyArmor>();
  Register<gmGizmiteAbilitySuperHeavyArmor>();
  Register<gmGizmiteAbilityDash>();
  Register<gmGizmiteAbilityEmergencyWarpGate>();
  Register<gmGizmiteAbilityVitrionMeleeWeapon>();
  Register<gmGizmiteAbilityBallisticShield>();
  Register<gmGizmiteAbilityVitrionSensor>();
  Register<gmGizmiteAbilityVitrionShield>();
  Register<gmGizmiteAbilityEnhancedDash>();
  Register<gmGizmiteAbilityMeleeDamageEnhance>();
  Register<gmGizmiteAbilityGizmiteSensor>();
  Register<gmGizmiteAbilityWeaponDistanceEnhance>();
  Register<gmGizmiteAbilityReflectionShield>();
  Register<gmGizmiteAbilityStealth>();
  Register<gmGizmiteAbilityTractorBeam>();
  Register<gmGizmiteAbilityUltimateShield>();
  Register<gmGizmiteAbilityAutoRepair>();
  Register<gmGizmiteAbilityRevive>();
  Register<gmGizmiteAbilityBoostJump>();
  Register<gmGizmiteAbilityHeavyHomingMissile>();
}

void gmGizmiteFactory::Shutdown() {
  if (s_factory == nullptr) return;
  for (int i = 0; i < c_creatorCount; ++i) {
    delete s_factory[i];
    s_factory[i] = nullptr;
  }
  delete[] s_factory;
  s_factory = nullptr;
}

int gmGizmiteFactory::BitIndex(std::uint64_t id) {
  int index = -1;
  while (id != 0) {
    id >>= 1;
    ++index;
  }
  return index;
}

gmGizmiteAbility* gmGizmiteFactory::CreateGizmiteAbility(std::uint64_t id, gmMorphonActor* actor, void* buffer,
                                                         unsigned int size) {
  const int index = BitIndex(id);
  if (index < 0 || s_factory == nullptr || s_factory[index] == nullptr) return nullptr;
  return s_factory[index]->Create(actor, buffer, size);
}

unsigned int gmGizmiteFactory::MaxGizmiteAbilitySize() {
  unsigned int size = 0;
  if (s_factory == nullptr) return 0;
  for (int i = 0; i < c_creatorCount; ++i)
    if (s_factory[i] != nullptr) size = std::max(size, s_factory[i]->AbilitySize());
  return size;
}
