// Reads the input as the weapon attribute database "WeaponAttribute.tdb" (text) over the sample disc's
// dictionary: every weapon count raised, CreateWeaponGroup with every group bit, then each built type's
// range and damage at the centre, half its range, its range and twice its range, and each built melee
// attack's three blows.
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/weapons/GM_WeaponLogicAttribute.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"
#include "tests/support/TS_SampleDataFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int g_built = 0;
volatile double g_sink = 0.0;

void fzWeaponLookUps(gmWeaponSystem2& system) {
  double sum = 0.0;
  for (int index = 0; index < gmWeaponTypes::c_weaponTypeCount; ++index) {
    const auto type = static_cast<gmWeaponTypes::WeaponType>(index);
    const gmWeaponAttribute* attribute = system.GetWeaponAttribute(type);
    if (attribute == nullptr) continue;
    ++g_built;
    const float range = attribute->logicAttribute != nullptr ? attribute->logicAttribute->GetRange() : 0.0f;
    sum += range + attribute->GetWeaponMaterialType().size();
    if (attribute->damageAttribute == nullptr) continue;
    for (const float distance : {0.0f, range / 2.0f, range, 2.0f * range}) {
      sum +=
          attribute->damageAttribute->GetDamageValue(mlVector3DZero, mlVector3D(distance, 0.0f, 0.0f), 0.0f, nullptr);
    }
    sum += attribute->damageAttribute->GetSelfDamageRadius() + attribute->damageAttribute->GetExplosionRadius();
  }
  for (int index = 0; index < gmWeaponTypes::c_meleeTypeCount; ++index) {
    const auto type = static_cast<gmWeaponTypes::MeleeType>(index);
    if (system.GetMeleeAttribute(type) == nullptr) continue;
    for (int blow = 0; blow < 3; ++blow) sum += system.GetMeleeDamage(type, blow);
  }
  g_sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool fixed = [] {
    fz::ServeFixedFiles({{"WeaponAttribute.tmd", ts::SampleDataFileAt("", ROBOTS_WEAPON_ATTRIBUTE_DICTIONARY)}});
    fz::KeepDictionariesLoaded({"WeaponAttribute.tmd"});
    return true;
  }();
  (void)fixed;
  static const std::vector<std::string> names = {"WeaponAttribute.tdb"};
  fz::RunWithInput(names, data, size, [] {
    gmWeaponSystem2 system;
    for (int type = 0; type < gmWeaponTypes::c_weaponTypeCount; ++type)
      system.IncreaseWeaponCount(static_cast<gmWeaponTypes::WeaponType>(type), 1);
    system.CreateWeaponGroup(0x7F);
    fzWeaponLookUps(system);
    system.Shutdown();
  });
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("weapon types built: %d\n", g_built);
}
