// The two sensors' view of the scene: each pulse of an activation applies it once; its end (or the
// companion's removal) writes back the blur and tree-effect settings, the lens filter, the fog and mist
// colours as they were, shows the sun and sets the fog's cleared table entries to 1, also where the level has
// no weather, mist or sun; each raises only its own flag.
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/environment/weather/GM_FullScreenEffectsManager.h"
#include "game/environment/GM_Mist.h"
#include "game/environment/weather/GM_WeatherManager.h"
#include "game/player/abilities/GM_GizmiteAbilityGizmiteSensor.h"
#include "game/player/abilities/GM_GizmiteAbilityVitrionSensor.h"
#include "game/player/GM_MorphonData.h"
#include "game/render/lighting/GM_Sun.h"
#include "game/world/GM_PickupManager.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneFog.h"

#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WeatherFiles.h"

#include <gtest/gtest.h>

#include <memory>

namespace gizmiteSensorTest {

using namespace gxRenderSurfaceBlurEffects;

// The blur and tree-effect globals a sensor takes over, as one value to compare.
struct Blur {
  gxColor highlight = g_highlightLevel;
  int passes = g_blurPassCount;
  int levels = g_blurLevelCount;
  bool resample = g_resampleBothWays;
  bool rotate = g_rotate90BeforeBlur;
  float weightMin = g_automaticTreeEffectWeightMin;
  float weightMax = g_automaticTreeEffectWeightMax;
  bool weighting = g_automaticTreeEffectWeighting;
  bool lighting = g_automaticTreeEffectDirectionLighting;
  float feedback = g_feedbackEffectWeight;
  int spectrum = g_spectrumLevel;
  int coordinates = g_blurCoordinateSystem;
  float brightness = g_backgroundSceneBrightness;
  void Write() const {
    g_highlightLevel = highlight;
    g_blurPassCount = passes;
    g_blurLevelCount = levels;
    g_resampleBothWays = resample;
    g_rotate90BeforeBlur = rotate;
    g_automaticTreeEffectWeightMin = weightMin;
    g_automaticTreeEffectWeightMax = weightMax;
    g_automaticTreeEffectWeighting = weighting;
    g_automaticTreeEffectDirectionLighting = lighting;
    g_feedbackEffectWeight = feedback;
    g_spectrumLevel = spectrum;
    g_blurCoordinateSystem = coordinates;
    g_backgroundSceneBrightness = brightness;
  }
  bool operator==(const Blur&) const = default;
};

class Sensor : public ::testing::Test {
 protected:
  void SetUp() override {
    gmFullScreenEffectsManager::Startup();
    // Odd values that the sensor's own never equal.
    Blur odd;
    odd.highlight = gxColor(0.1f, 0.2f, 0.3f, 0.4f);
    odd.passes = 5;
    odd.levels = 3;
    odd.resample = false;
    odd.rotate = false;
    odd.weightMin = 0.25f;
    odd.weightMax = 0.75f;
    odd.weighting = true;
    odd.lighting = true;
    odd.feedback = 0.5f;
    odd.spectrum = 2;
    odd.coordinates = 1;
    odd.brightness = 0.5f;
    odd.Write();
    before = Blur();
    Lens().SetColor(lensColour);
    Lens().SetGamma(0.9f);
    Lens().SetCurrentLevel(0.3f);
    Lens().SetLevel(0.0f, 2.0f);
    Fog().SetColor(gxColor(0.4f, 0.5f, 0.6f, 1.0f));
  }
  void TearDown() override {
    original.Write();
    gmFullScreenEffectsManager::Shutdown();
    gmCreatureEffectSwitcher::VitrionSensorOverride(false);
    weather.reset();
    dbDictionaryManager::Shutdown();
  }
  static gmLensFilter& Lens() {
    return *gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_vitrionSensor);
  }
  // The level's weather, from the disc's weather files.
  void StartWeather() {
    dbDictionaryManager::Startup(true);
    ts::WriteWeatherFiles(root);
    weather = std::make_unique<gmWeatherManager>();
  }
  gxSceneFog& Fog() { return *scene.GetEnvironment()->GetFog(); }

  const Blur original;
  Blur before;
  const gxColor lensColour = gxColor(0.1f, 0.2f, 0.3f, 1.0f);
  tsTempDataRoot root;
  std::unique_ptr<gmWeatherManager> weather;
  gxScene scene;
  gmMorphonData data;
};

TEST_F(Sensor, ItsEndPutsBackWhatItChangedWithAndWithoutWeatherMistAndSun) {
  for (const bool levelHasThem : {true, false}) {
    SCOPED_TRACE(levelHasThem ? "weather, mist and sun" : "none of them");
    if (levelHasThem) StartWeather();
    std::unique_ptr<gmMist> mist = levelHasThem ? std::make_unique<gmMist>() : nullptr;
    std::unique_ptr<gmSun> sun = levelHasThem ? std::make_unique<gmSun>() : nullptr;
    if (mist) mist->SetColor(0xFF336699u);
    // The sun starts hidden and the fog with no cleared entries: the end shows the one and sets the other 1.
    if (sun) sun->SetFlags(sun->GetFlags() & ~3u);
    Fog().SetClearedTableEntries(0);

    gmGizmiteAbilityVitrionSensor sensor(nullptr);
    sensor.GetView().SetScene(&scene);
    sensor.DoPulse(data, 0.1f);
    ASSERT_TRUE(sensor.GetView().IsOn());
    EXPECT_EQ(g_blurPassCount, 2);
    EXPECT_EQ(g_blurLevelCount, 1);
    EXPECT_TRUE(g_resampleBothWays && g_rotate90BeforeBlur);
    EXPECT_FLOAT_EQ(g_feedbackEffectWeight, 0.788f);
    EXPECT_FLOAT_EQ(g_backgroundSceneBrightness, 0.998f);
    EXPECT_FALSE(g_automaticTreeEffectWeighting);
    EXPECT_EQ(Lens().GetLevel(), 1.0f);
    EXPECT_EQ(Lens().GetTargetLevel(), 1.0f);
    EXPECT_EQ(Lens().GetDisplayListIndex(), 22);
    EXPECT_FLOAT_EQ(Lens().GetGamma(), 1.1f);
    EXPECT_EQ(Fog().GetColor(), gxColorBlack);
    EXPECT_EQ(Fog().GetClearedTableEntries(), 0);
    EXPECT_TRUE(gmCreatureEffectSwitcher::s_vitrionSensorOverride);
    if (levelHasThem) {
      EXPECT_TRUE(gmWeatherManager::GetInstance()->blurSuspended);
      EXPECT_EQ(mist->GetColor(), 0xFF000000u);
    }
    // A second pulse of the same activation saves nothing anew.
    sensor.DoPulse(data, 0.1f);

    sensor.DoEndActivate(data, 0);
    EXPECT_FALSE(sensor.GetView().IsOn());
    EXPECT_TRUE(Blur() == before);
    EXPECT_EQ(Lens().GetLevel(), 0.3f);
    EXPECT_EQ(Lens().GetTargetLevel(), 0.3f) << "the saved level, at once";
    EXPECT_EQ(Lens().GetDisplayListIndex(), 23);
    EXPECT_FLOAT_EQ(Lens().GetGamma(), 0.9f);
    EXPECT_FLOAT_EQ(Lens().GetColor().b, 0.3f);
    EXPECT_EQ(Fog().GetColor(), gxColor(0.4f, 0.5f, 0.6f, 1.0f));
    EXPECT_EQ(Fog().GetClearedTableEntries(), 1);
    EXPECT_FALSE(gmCreatureEffectSwitcher::s_vitrionSensorOverride);
    if (levelHasThem) {
      EXPECT_FALSE(gmWeatherManager::GetInstance()->blurSuspended);
      EXPECT_EQ(mist->GetColor(), 0xFF336699u);
      EXPECT_EQ(sun->GetFlags() & 3u, 3u);
      weather.reset();
    }
    // An end while off changes nothing.
    g_blurPassCount = 7;
    sensor.DoEndActivate(data, 0);
    EXPECT_EQ(g_blurPassCount, 7);
    before.Write();
  }
}

TEST_F(Sensor, EachRaisesItsOwnFlagAndRemovalEndsTheView) {
  gmPickupManager pickups;
  {
    gmGizmiteAbilityGizmiteSensor sensor(nullptr);
    sensor.GetView().SetScene(&scene);
    sensor.DoPulse(data, 0.1f);
    EXPECT_TRUE(pickups.IsSensorActive());
    EXPECT_FALSE(gmCreatureEffectSwitcher::s_vitrionSensorOverride);
    EXPECT_FLOAT_EQ(Lens().GetGamma(), 1.074f);
    EXPECT_FLOAT_EQ(Lens().GetColor().r, 0.529f);
    sensor.DoEndActivate(data, gmGizmiteAbility::c_pulseRemoved);
    EXPECT_FALSE(pickups.IsSensorActive());
    sensor.DoPulse(data, 0.1f);
  }
  // Gone while on: the scene is put back.
  EXPECT_FALSE(pickups.IsSensorActive());
  EXPECT_TRUE(Blur() == before);
  EXPECT_EQ(Fog().GetColor(), gxColor(0.4f, 0.5f, 0.6f, 1.0f));
  {
    gmGizmiteAbilityVitrionSensor sensor(nullptr);
    sensor.GetView().SetScene(&scene);
    sensor.DoPulse(data, 0.1f);
    EXPECT_FALSE(pickups.IsSensorActive());
    EXPECT_TRUE(gmCreatureEffectSwitcher::s_vitrionSensorOverride);
  }
  EXPECT_FALSE(gmCreatureEffectSwitcher::s_vitrionSensorOverride);
}

}  // namespace gizmiteSensorTest
