// The disc's effects of the sniper rifles, the plasma cannon, the two area cannons and the two mines: each loads through the
// archive with the parameter list its weapon asks for it with, every component kept, each of its mappings
// to the weapon's parameters found by name and type (a mapping the list does not hold would drop the
// effect), and it lives for a while.
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "game/effects/datadriven/GM_DataDrivenEffectConfig.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_ParameterTypes.h"
#include "tests/support/TS_DiscSystem.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tools/effects/TL_EffectFiles.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace discWeaponEffectsTest {

struct Asked {
  const char* name;
  const gmParameterDescription* list;
};

TEST(DiscWeaponEffects, EachLoadsWithTheParameterListItsWeaponAsksForAndEveryComponent) {
  const Asked asked[] = {
      {"SniperRifleMuzzle", s_FireEffectParametersDescription},
      {"SniperRifleBullet", s_ProjectileEffectParametersDescription},
      {"SniperRifleImpact", s_WeaponImpactEffectParametersDescription},
      {"SniperJSMuzzle", s_FireEffectParametersDescription},
      {"SniperJSBullet", s_ProjectileEffectParametersDescription},
      {"SniperJSImpact", s_WeaponImpactEffectParametersDescription},
      {"SniperJSBeam", s_SniperBeamEffectParametersDescription},
      {"SniperJSChargeUp", s_FireEffectParametersDescription},
      {"PlasmaSTMuzzle", s_FireEffectParametersDescription},
      {"PlasmaSTBullet", s_LaserProjectileEffectParametersDescription},
      {"PlasmaSTImpact", s_WeaponImpactEffectParametersDescription},
      {"PlasmaAreaSKRCANMuzzle", s_FireEffectParametersDescription},
      {"PlasmaAreaSKRCANBullet", s_LaserProjectileEffectParametersDescription},
      {"PlasmaAreaSKRCANImpact", s_WeaponImpactEffectParametersDescription},
      {"LaserAreaGVMCANMuzzle", s_FireEffectParametersDescription},
      {"LaserAreaGVMCANBullet", s_ProjectileEffectParametersDescription},
      {"LaserAreaGVMCANImpact", s_WeaponImpactEffectParametersDescription},
      {"LimpetMineMuzzle", s_ChargingFireEffectParametersDescription},
      {"LimpetMineBullet", s_ChargingProjectileEffectParametersDescription},
      {"LimpetMineImpact", s_MineImpactEffectParametersDescription},
      {"DropMineMuzzle", s_ChargingFireEffectParametersDescription},
      {"DropMineBullet", s_ChargingProjectileEffectParametersDescription},
      {"DropMineImpact", s_MineImpactEffectParametersDescription},
  };
  tsDiscSystem disc;
  tlEffectFiles::ParticlePipelines pipelines;
  gmDataDrivenEffectSystem effects;
  effects.StartupPhase1();
  for (const Asked& a : asked) {
    SCOPED_TRACE(a.name);
    std::string binary;
    std::string error;
    const std::string text = ts::SampleDataFile(std::string("effects/") + a.name + ".fxt");
    ASSERT_TRUE(tlEffectFiles::ConvertTextToBinary(text, binary, error)) << error;
    disc.Write(std::string("effects/") + a.name + ".fxb", binary);
    const gmDataDrivenEffectHandle* handle = gmDataDrivenEffectArchive::GetInstance()->GetEffect(a.name, a.list);
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(handle->GetEffect(), nullptr) << "dropped when read with its weapon's list";
    gmDataDrivenEffectConfig* config = handle->GetEffect()->GetCurrentConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(config->GetComponents().empty());
    // As many components as the source names (a component's type sits two tabs in, a behaviour's deeper),
    // and as many of their parameters taken from the weapon's (three tabs in): one whose name or type the
    // list does not hold would fall back to its default.
    const auto lines = [&text](const std::string& line) {
      int n = 0;
      for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(static_cast<int>(config->GetComponents().size()), lines("\n\t\tTypeName"));
    int mapped = 0;
    for (const gmDataDrivenEffectComponent* component : config->GetComponents())
      for (int i = 0; i < component->GetFormalCount(); ++i)
        mapped += component->GetParameterMetaType(i) == MetaType_ActualParameter ? 1 : 0;
    EXPECT_GT(mapped, 0);
    EXPECT_EQ(mapped, lines("\n\t\t\tMetaType          1\n"));
    EXPECT_GT(config->GetMaxComponentEndTime(), 0.0f);
  }
  effects.Shutdown();
}

}  // namespace discWeaponEffectsTest
