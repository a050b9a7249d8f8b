/*
 * Keeps a table of heap-allocated creators, one slot per bit of a 64-bit id, and builds abilities
 * through it. Startup fills the table and Shutdown frees it; in between, CreateGizmiteAbility
 * turns an id into a slot and lets that slot's creator construct the object in the caller's
 * buffer. MaxGizmiteAbilitySize walks the same table, so a caller can size a buffer that fits any
 * registered kind. The table is a plain static pointer without locking, and null means not
 * started.
 */
#include "game/player/abilities/GM_GizmiteFactory.h"

#include "game/player/abilities/GM_GizmiteAbilityAreaEffectScrambler.h"
#include "game/player/abilities/GM_GizmiteAbilityArmor.h"
#include "game/player/abilities/GM_GizmiteAbilityAssaultBlaster.h"
#include "game/player/abilities/GM_GizmiteAbilityAutoRepair.h"
#include "game/player/abilities/GM_GizmiteAbilityBallisticShield.h"
#include "game/player/abilities/GM_GizmiteAbilityBoostJump.h"
#include "game/player/abilities/GM_GizmiteAbilityClusterRocket.h"
#include "game/player/abilities/GM_GizmiteAbilityDarkVitrionBlaster.h"
#include "game/player/abilities/GM_GizmiteAbilityDash.h"
#include "game/player/abilities/GM_GizmiteAbilityDecoyLauncher.h"
#include "game/player/abilities/GM_GizmiteAbilityDropMine.h"
#include "game/player/abilities/GM_GizmiteAbilityEMPBlast.h"
#include "game/player/abilities/GM_GizmiteAbilityElectricArcGun.h"
#include "game/player/abilities/GM_GizmiteAbilityElectroField.h"
#include "game/player/abilities/GM_GizmiteAbilityEmergencyWarpGate.h"
#include "game/player/abilities/GM_GizmiteAbilityEnhancedDash.h"
#include "game/player/abilities/GM_GizmiteAbilityFlakBurst.h"
#include "game/player/abilities/GM_GizmiteAbilityGizmiteSensor.h"
#include "game/player/abilities/GM_GizmiteAbilityGlide.h"
#include "game/player/abilities/GM_GizmiteAbilityGrenadeLauncher.h"
#include "game/player/abilities/GM_GizmiteAbilityHeavyArmor.h"
#include "game/player/abilities/GM_GizmiteAbilityHeavyAssaultBlaster.h"
#include "game/player/abilities/GM_GizmiteAbilityHeavyClusterRocket.h"
#include "game/player/abilities/GM_GizmiteAbilityHeavyElectricArcGun.h"
#include "game/player/abilities/GM_GizmiteAbilityHeavyHomingMissile.h"
#include "game/player/abilities/GM_GizmiteAbilityHeavyRibbonBeam.h"
#include "game/player/abilities/GM_GizmiteAbilityHomingMissile.h"
#include "game/player/abilities/GM_GizmiteAbilityImpactGun.h"
#include "game/player/abilities/GM_GizmiteAbilityJetPack.h"
#include "game/player/abilities/GM_GizmiteAbilityLimpetMine.h"
#include "game/player/abilities/GM_GizmiteAbilityMeleeDamageEnhance.h"
#include "game/player/abilities/GM_GizmiteAbilityReflectionShield.h"
#include "game/player/abilities/GM_GizmiteAbilityRevive.h"
#include "game/player/abilities/GM_GizmiteAbilitySniperRifle.h"
#include "game/player/abilities/GM_GizmiteAbilityStealth.h"
#include "game/player/abilities/GM_GizmiteAbilitySuperHeavyArmor.h"
#include "game/player/abilities/GM_GizmiteAbilitySuperHeavyAssaultBlaster.h"
#include "game/player/abilities/GM_GizmiteAbilitySuperHeavyCannon.h"
#include "game/player/abilities/GM_GizmiteAbilitySuperHeavyRibbonBeam.h"
#include "game/player/abilities/GM_GizmiteAbilityTractorBeam.h"
#include "game/player/abilities/GM_GizmiteAbilityUltimateCannon.h"
#include "game/player/abilities/GM_GizmiteAbilityUltimatePrimary.h"
#include "game/player/abilities/GM_GizmiteAbilityUltimateShield.h"
#include "game/player/abilities/GM_GizmiteAbilityVitrionMeleeWeapon.h"
#include "game/player/abilities/GM_GizmiteAbilityVitrionSensor.h"
#include "game/player/abilities/GM_GizmiteAbilityVitrionShield.h"
#include "game/player/abilities/GM_GizmiteAbilityVortexCannon.h"
#include "game/player/abilities/GM_GizmiteAbilityWeaponDistanceEnhance.h"

#include <algorithm>

gmGizmiteCreatorBase** gmGizmiteFactory::s_factory = nullptr;

// The slot comes from the class's own c_id, so lookup and registration agree by using the same
// BitIndex. Each class needs a nonzero c_id with a bit of its own: zero would give slot −1, and a
// shared bit would replace the earlier creator without freeing it.
template <typename T>
void gmGizmiteFactory::Register() {
  s_factory[BitIndex(T::c_id)] = new gmGizmiteCreator<T>();
}

void gmGizmiteFactory::Startup() {
  // Frees the old creators and their table first; overwriting the pointer would leak them.
  if (s_factory != nullptr) Shutdown();
  s_factory = new gmGizmiteCreatorBase*[c_creatorCount];
  // new[] leaves the pointers uninitialised. The null fill is what lets lookups recognise a slot
  // without an ability and lets Shutdown delete all 64 slots.
  std::fill(s_factory, s_factory + c_creatorCount, nullptr);
  // The order of these calls does not matter, as each one finds its own slot. A new ability needs
  // its header included above and a line here, otherwise its id yields null.
  Register<gmGizmiteAbilityAssaultBlaster>();
  Register<gmGizmiteAbilityHeavyAssaultBlaster>();
  // This class's id is 1 << 2, which is 4, so its creator goes into slot 2.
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
  // This id is 1 << 32, beyond the range of a 32-bit integer, so ids have to stay 64 bits wide on
  // their whole way to BitIndex.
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
  // With id 1 << 43 this creator lands in slot 43.
  Register<gmGizmiteAbilityUltimateShield>();
  Register<gmGizmiteAbilityAutoRepair>();
  Register<gmGizmiteAbilityRevive>();
  Register<gmGizmiteAbilityBoostJump>();
  Register<gmGizmiteAbilityHeavyHomingMissile>();
}

// Calling it again, or before any Startup, does nothing. It deletes only the creators; abilities
// already built live in their callers' buffers and still have to be ended there.
void gmGizmiteFactory::Shutdown() {
  if (s_factory == nullptr) return;
  for (int i = 0; i < c_creatorCount; ++i) {
    // Empty slots hold null, which delete accepts, and the base's virtual destructor makes
    // deleting through the base pointer valid.
    delete s_factory[i];
    s_factory[i] = nullptr;
  }
  delete[] s_factory;
  s_factory = nullptr;
}

// Counts the shifts needed to empty the id, starting from −1. For 4 the value goes 4, 2, 1, 0,
// three shifts, giving 2. With several bits set the highest one decides: 6 also gives 2. The
// result never exceeds 63, so it fits the table.
int gmGizmiteFactory::BitIndex(std::uint64_t id) {
  int index = -1;
  while (id != 0) {
    id >>= 1;
    ++index;
  }
  return index;
}

// The buffer must be large enough and aligned for the chosen kind; one of MaxGizmiteAbilitySize
// bytes is large enough for whichever kind the id names.
gmGizmiteAbility* gmGizmiteFactory::CreateGizmiteAbility(std::uint64_t id, gmMorphonActor* actor, void* buffer,
                                                         unsigned int size) {
  const int index = BitIndex(id);
  // The index test comes first because id 0 gives −1, which must not reach the table.
  if (index < 0 || s_factory == nullptr || s_factory[index] == nullptr) return nullptr;
  return s_factory[index]->Create(actor, buffer, size);
}

// The result depends on what is registered, so ask after Startup. With creators reporting 200, 320
// and 240 bytes, the answer is 320.
unsigned int gmGizmiteFactory::MaxGizmiteAbilitySize() {
  unsigned int size = 0;
  if (s_factory == nullptr) return 0;
  for (int i = 0; i < c_creatorCount; ++i)
    if (s_factory[i] != nullptr) size = std::max(size, s_factory[i]->AbilitySize());
  return size;
}
