// The weather: its tables read from a types database (IDs out of range, blanks in the sky's key, a missing
// field taking the record's default), the level's default setting and regions, the blend of the regions
// around the camera (weights, colours, the prevailing wind), the wind it makes, the blur it hands on, the
// sound's view of it, and the checks that stop a bad database at load.
#include "game/environment/weather/GM_WeatherManager.h"

#include "files/data/DB_DictionaryManager.h"
#include "game/environment/weather/GM_WeatherBrindleData.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderLighting.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "graphics/effects/GX_ParticleDrawState.h"
#include "sound/game/GM_SoundSystem3.h"
#include "tests/support/TS_DatabaseText.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WeatherFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using ts::DatabaseObject;

// Three settings by name, with the types they pick.
std::vector<DatabaseObject> ThreeSettings() {
  // The order matters: tests take "Wet" as index 1 and "Cold" as index 2 of the named settings.
  // "Clear" gives no type indices at all, while the other two point at entry 1 of the tables they
  // use, so a test changes their weather by supplying a type with ID 1.
  return {{"WeatherSetting", {{"Name", "\"Clear\""}}},
          {"WeatherSetting", {{"Name", "\"Wet\""}, {"Rain Type", "1"}, {"Lens Filter Type", "1"}, {"Mist Type", "1"}}},
          {"WeatherSetting", {{"Name", "\"Cold\""}, {"Snow Type", "1"}, {"Wind Type", "1"}}}};
}

// Keeps one test's weather from reaching the next. The type tables, shader lighting, blur settings
// and wind velocity are globals that outlive the manager, so each is put back in TearDown,
// whatever the test loaded.
class Weather : public ::testing::Test {
 protected:
  // The dictionary manager is started before any test builds a weather manager. The lighting is
  // copied here, while still untouched, because a manager's Update writes to the shared instance.
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    lighting = gmShaderLighting::Get();
  }
  // Takes things down in the reverse of the order they were made: the manager goes while the
  // dictionary manager is still up, and the globals are restored last, when no manager is left to
  // write to them.
  void TearDown() override {
    manager.reset();
    dbDictionaryManager::Shutdown();
    gmWeatherTypes_ResetTables();
    gmShaderLighting::Get() = lighting;
    gxRenderSurfaceBlurEffects::RestoreDefaultSettings();
    g_gmWeatherManager_windVelocity = mlVector3D(0.0f, 0.0f, 0.0f);
  }
  // The manager over these objects as the types database and these as the fallback level weather.
  gmWeatherManager& Make(std::vector<DatabaseObject> types, std::vector<DatabaseObject> level = {
                                                                 {"DefaultWeather", {{"Weather Setting", "\"Clear\""}}}}) {
    // The files must be in place first, since the manager's constructor is what reads them.
    ts::WriteWeatherFiles(root, ts::DatabaseText({"WeatherManager.tmd"}, types),
                          ts::DatabaseText({"WeatherManager.tmd"}, level));
    // Call Make once per test. A second call would run the new manager's constructor before the
    // old one's destructor, because the assignment evaluates its right side first.
    manager = std::make_unique<gmWeatherManager>();
    return *manager;
  }

  tsTempDataRoot root;
  std::unique_ptr<gmWeatherManager> manager;
  gmShaderLighting lighting;
};

// The blur table has 17 entries, so IDs 0 to 16 name one. The objects below try the last ID, the
// one past it and no ID, then a repeated ID, and finally entries that start as zeros beside
// entries that start with defaults.
TEST_F(Weather, TypeObjectsFillTheEntryTheirIdNamesAndIgnoreTheRest) {
  std::vector<DatabaseObject> types = ThreeSettings();
  types.push_back({"BlurType", {{"BlurType ID", "17"}, {"Blur Pass Count", "9"}}});
  types.push_back({"BlurType", {{"BlurType ID", "16"}, {"Blur Pass Count", "7"}}});
  // Without an ID this must not fall into entry 0; the check that entry 0 still has 4 passes, not
  // 5 or 9, covers both this object and ID 17.
  types.push_back({"BlurType", {{"Blur Pass Count", "5"}}});
  // A second object with the same ID overwrites the first, every field (a missing one takes the default).
  types.push_back({"WindType", {{"WindType ID", "2"}, {"Speed Max (km/h)", "30"}}});
  // Carries no speed, so the 30 from the object before it must disappear: an entry is replaced
  // whole, not merged field by field.
  types.push_back({"WindType", {{"WindType ID", "2"}}});
  types.push_back({"MistType", {{"MistType ID", "5"}, {"Alpha", "0.5"}}});
  types.push_back({"SnowType", {{"SnowType ID", "3"}, {"Density", "0.25"}}});
  types.push_back({"RainGlobals", {{"CubeSize", "60"}}});
  Make(types);

  EXPECT_EQ(s_weatherSettings_BlurType[16].blurPassCount, 7) << "16 fills the last entry";
  // Entries 0 to 2 start with 4 passes, so the zeros begin at 3; 16 is left out because it was
  // just filled.
  for (int i = 3; i < 16; ++i) EXPECT_EQ(s_weatherSettings_BlurType[i].blurPassCount, 0) << "still zero: " << i;
  EXPECT_EQ(s_weatherSettings_BlurType[0].blurPassCount, 4) << "17 and no ID are ignored";
  const gmWindSettings& wind = s_weatherSettings_WindType[2];
  EXPECT_EQ(wind.speedMaxKmh, 0.0f);
  EXPECT_EQ(wind.directionVarianceDegrees, 0.0f);
  EXPECT_EQ(wind.speedChangeTime, 0.0f);
  const gmMistSettings& mist = s_weatherSettings_MistType[5];
  EXPECT_EQ(mist.color, gxColor(1.0f, 1.0f, 1.0f, 1.0f)) << "the default, although entry 5 started as zeros";
  EXPECT_EQ(mist.alpha, 0.5f);
  EXPECT_EQ(s_weatherSettings_MistType[6].color, gxColor(0.0f, 0.0f, 0.0f, 0.0f)) << "untouched: zero";
  EXPECT_EQ(s_weatherSettings_SnowType[3].density, 0.25f);
  EXPECT_EQ(s_weatherSettings_SnowType[2].density, 0.5f);
  EXPECT_EQ(s_weatherSettings_RainGlobals.cubeSize, 60.0f);
  // The database gave a cube size and no draw distance, so this one is the default.
  EXPECT_EQ(s_weatherSettings_RainGlobals.drawDistance, 100.0f);
  ASSERT_EQ(manager->GetNamedSettings().size(), 3u);
  EXPECT_EQ(manager->GetNamedSettings()[1].name, "Wet") << "in database order";
  EXPECT_EQ(manager->GetNamedSettings()[1].rainType, 1);
}

// The other types spell their key as one word, as in "BlurType ID", but the sky's is "Sky Type
// ID". If the loader built the key by the common pattern, this object would seem to have no ID and
// be ignored.
TEST_F(Weather, TheSkysIdKeyHasBlanks) {
  std::vector<DatabaseObject> types = ThreeSettings();
  types.push_back({"SkyType", {{"Sky Type ID", "8"}, {"Ambient Intensity", "0.9"}}});
  Make(types);
  EXPECT_FLOAT_EQ(s_weatherSettings_SkyType[8].ambientIntensity, 0.9f);
  EXPECT_FLOAT_EQ(s_weatherSettings_SkyType[8].gamma, 1.0f) << "every other field its default";
  // The neighbouring entry keeps its own value, so 0.9 went to entry 8 alone.
  EXPECT_FLOAT_EQ(s_weatherSettings_SkyType[7].ambientIntensity, 0.35f);
}

// Runs without the fixture, so it resets the tables itself and does not depend on which tests ran
// earlier. The pairs straddle the point where defaults give way to zeros, such as blur entries 2
// and 3 or sky entries 7 and 8.
TEST(WeatherTables, StartWithTheirDefaultsThenZeros) {
  gmWeatherTypes_ResetTables();
  EXPECT_EQ(s_weatherSettings_BlurType[2].blurPassCount, 4);
  EXPECT_EQ(s_weatherSettings_BlurType[3].blurPassCount, 0);
  EXPECT_EQ(s_weatherSettings_LensFilterType[1].contrast, 1.0f);
  EXPECT_EQ(s_weatherSettings_LensFilterType[2].contrast, 0.0f);
  EXPECT_EQ(s_weatherSettings_MistType[3].color, gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(s_weatherSettings_MistType[4].color, gxColor(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(s_weatherSettings_SkyType[7].turbidity, 3.0f);
  EXPECT_EQ(s_weatherSettings_SkyType[8].turbidity, 0.0f);
  EXPECT_EQ(s_weatherSettings_SnowType[3].density, 0.5f);
}

// Blend adds weight x value to what the target already holds. That is why the colour's alpha,
// starting at 1, ends at 1 + 0.25 x 0.4 = 1.1: the sum is not clamped to 1.
TEST(WeatherBlendTemplate, IntegersTruncateAndColoursBlendByComponent) {
  int count = 0;
  Blend<int>(0.5f, count, 3);
  EXPECT_EQ(count, 1) << "1.5 truncates";
  int negative = 0;
  Blend<int>(0.5f, negative, -3);
  // -1.5 becomes -1; rounding down would have given -2.
  EXPECT_EQ(negative, -1) << "toward zero";
  int huge = 2147483647;
  Blend<int>(1.0f, huge, 2147483647);
  EXPECT_EQ(huge, 2147483647) << "stops at the end of the range";
  gxColor colour(0.0f, 0.0f, 0.0f, 1.0f);
  Blend<gxColor>(0.25f, colour, gxColor(1.0f, 0.5f, 0.0f, 0.4f));
  EXPECT_FLOAT_EQ(colour.r, 0.25f);
  EXPECT_FLOAT_EQ(colour.g, 0.125f);
  EXPECT_FLOAT_EQ(colour.a, 1.1f);
}

// The region comes before the default in the database, so loading must not rely on the default
// being met first.
TEST_F(Weather, TheLevelsDefaultAndRegionsComeFromItsDatabase) {
  gmWeatherManager& weather =
      Make(ThreeSettings(), {{"WeatherRegion", {{"Weather Setting", "\"wet\""}, {"Location 2D", "10 20 0"}}},
                             {"DefaultWeather", {{"Weather Setting", "\"COLD\""}, {"Prevailing Wind Direction", "90"},
                                                 {"Blur Type", "2"}}}});
  EXPECT_EQ(weather.GetDefaultSettings().name, "Cold") << "names are matched without case";
  EXPECT_EQ(weather.GetDefaultWindDirection(), 90.0f);
  // The level's heading is kept in degrees, but the prevailing direction is in radians: 90 degrees
  // is half of pi. It is already set by the load, before any blend.
  EXPECT_NEAR(weather.GetPrevailingWindDirection(), 1.5707964f, 1e-6f);
  EXPECT_EQ(weather.GetLevelBlurType(), 2);
  ASSERT_EQ(weather.GetRegions().size(), 1u);
  const gmWeatherRegion& region = weather.GetRegions()[0];
  // The region points at the manager's own setting instead of holding a copy, so the named
  // settings must stay where they are in memory for as long as the regions are used.
  EXPECT_EQ(region.setting, &weather.GetNamedSettings()[1]);
  EXPECT_EQ(region.innerRadius, 100.0f) << "the defaults";
  EXPECT_EQ(region.falloffDistance, 100.0f);
  EXPECT_EQ(region.centre.x, 10.0f);
  EXPECT_EQ(region.centre.y, 20.0f);
}

// A failed load ends the process with code 1, so EXPECT_EXIT runs Make in a child process and the
// fixture's own manager stays null. The text is a regular expression searched for in the child's
// error output.
TEST_F(Weather, AWeatherSettingNoSettingIsNamedStopsTheLoadNamingIt) {
  EXPECT_EXIT(Make(ThreeSettings(), {{"WeatherRegion", {{"Weather Setting", "\"Drizzle\""}}}}),
              ::testing::ExitedWithCode(1), "WeatherRegion \"Weather Setting\" names \"Drizzle\", which no weather setting is");
}

// Each case carries one fault, at the first value out of range where there is an upper limit: type
// 7 of 7 entries, 51 patches where 50 fit, blur 17 of 17.
TEST_F(Weather, BadTypesAndIndicesStopTheLoadNamingFileObjectAndKey) {
  struct Case {
    const char* name;
    std::vector<DatabaseObject> extra;
    std::vector<DatabaseObject> level;
    const char* message;
  };
  // A valid level, so the cases that use it can stop only because of their types.
  const std::vector<DatabaseObject> clear = {{"DefaultWeather", {{"Weather Setting", "\"Clear\""}}}};
  const Case cases[] = {
      {"a setting's type outside its table", {{"WeatherSetting", {{"Name", "\"Far\""}, {"Mist Type", "7"}}}}, clear,
       "WeatherSetting \"Far\" \"Mist Type\" is 7, outside its table of 7 entries"},
      {"too many rain patches", {{"RainType", {{"RainType ID", "2"}, {"ParticleCount", "51"}}}}, clear,
       "RainType 2 \"ParticleCount\" is 51; the rain holds 0 to 50 patches"},
      {"negative rain patches", {{"RainType", {{"RainType ID", "0"}, {"ParticleCount", "-1"}}}}, clear,
       "RainType 0 \"ParticleCount\" is -1"},
      {"a rain cube of no size", {{"RainGlobals", {{"CubeSize", "0"}}}}, clear, "RainGlobals \"CubeSize\" is not above 0"},
      {"the level's blur outside its table", {},
       {{"DefaultWeather", {{"Weather Setting", "\"Clear\""}, {"Blur Type", "17"}}}},
       "DefaultWeather \"Blur Type\" is 17, outside its table of 17 entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DatabaseObject> types = ThreeSettings();
    // The extra objects join three valid settings; without those the load would stop for having no
    // weather settings and give a different message.
    types.insert(types.end(), c.extra.begin(), c.extra.end());
    EXPECT_EXIT(Make(types, c.level), ::testing::ExitedWithCode(1), c.message);
  }
}

// Two separate failures: a database that has objects but no weather setting, and a database with
// no text at all.
TEST_F(Weather, AnEmptyOrMissingTypesDatabaseStopsTheLoad) {
  EXPECT_EXIT(Make({{"BlurType", {{"BlurType ID", "1"}}}}), ::testing::ExitedWithCode(1),
              "\"WeatherSetting\" objects: there are none");
  ts::WriteWeatherFiles(root, "", "");
  EXPECT_EXIT(gmWeatherManager(), ::testing::ExitedWithCode(1), "\"/WeatherManager.tdb\": the weather types database");
}

// Blends at a camera position over a manager whose regions and settings are the test's.
class WeatherBlend : public Weather {
 protected:
  // The base SetUp must run first, as Make needs the dictionary manager. The regions take the
  // default radii of 100 + 100, so with centres 1000 apart they do not overlap and a position
  // feels one region at most.
  void SetUp() override {
    Weather::SetUp();
    std::vector<DatabaseObject> types = ThreeSettings();
    types.push_back({"RainType", {{"RainType ID", "1"}, {"ParticleCount", "30"}, {"Color", "0.5 0.5 1 0.4"}}});
    types.push_back({"MistType", {{"MistType ID", "1"}, {"Particle Count", "300"}, {"Alpha", "0.8"}}});
    types.push_back({"LensFilterType", {{"LensFilterType ID", "1"}, {"Color", "0 1 0 0.4"}}});
    // Entry 0 would otherwise hold the default density of 0.5, and "Clear" would snow.
    types.push_back({"SnowType", {{"SnowType ID", "0"}, {"Density", "0"}}});
    types.push_back({"SnowType", {{"SnowType ID", "1"}, {"Density", "1"}}});
    Make(types, {{"DefaultWeather", {{"Weather Setting", "\"Clear\""}, {"Prevailing Wind Direction", "10"}}},
                 {"WeatherRegion",
                  {{"Weather Setting", "\"Wet\""}, {"Location 2D", "0 0 0"}, {"Prevailing Wind Direction", "90"}}},
                 {"WeatherRegion",
                  {{"Weather Setting", "\"Cold\""}, {"Location 2D", "1000 0 0"}, {"Prevailing Wind Direction", "270"}}}});
  }
  // Returns a reference to the fixture's own list, so the next call changes what an earlier result
  // shows. The camera's height of 50 takes no part in the weights: at (0, 100) the region still
  // has its full weight, though the distance in three dimensions is about 112.
  const std::vector<gmWeatherRegionBlend>& At(float x, float y) {
    blends.clear();
    manager->ComputeBlendList(mlVector3D(x, y, 50.0f), blends);
    manager->BlendCurrentSettings(blends);
    return blends;
  }
  std::vector<gmWeatherRegionBlend> blends;
};

// The weight is (200 - distance) / 100 between the two radii: 150 away gives 0.5 and 175 away
// gives 0.25.
TEST_F(WeatherBlend, WeightsFallOffFromTheInnerRadiusAndTheDefaultTakesTheRest) {
  struct Case {
    float x, y;
    float regionWeight;
  };
  for (const Case c : {Case{150.0f, 0.0f, 0.5f}, Case{0.0f, 100.0f, 1.0f}, Case{0.0f, -175.0f, 0.25f}}) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    const auto& b = At(c.x, c.y);
    if (c.regionWeight == 1.0f) {
      ASSERT_EQ(b.size(), 1u) << "on the inner radius: the region alone";
      EXPECT_EQ(b[0].weight, 1.0f);
      continue;
    }
    ASSERT_EQ(b.size(), 2u);
    EXPECT_FLOAT_EQ(b[0].weight, c.regionWeight);
    // The default comes after the regions in the list and takes what they leave of 1.
    EXPECT_EQ(b[1].setting, &manager->GetDefaultSettings());
    EXPECT_FLOAT_EQ(b[1].weight, 1.0f - c.regionWeight);
  }
  const auto& edge = At(200.0f, 0.0f);
  ASSERT_EQ(edge.size(), 1u) << "at inner radius + fall-off the region takes no part";
  EXPECT_EQ(edge[0].weight, 1.0f);
}

TEST_F(WeatherBlend, TheDefaultAloneGivesItsEntriesButMistAndRainAlphaComeOutOneAbove) {
  // About 707 from both region centres, so the default setting has the whole weight.
  At(500.0f, 500.0f);
  EXPECT_EQ(manager->currentRain.particleCount, 0);
  EXPECT_EQ(manager->currentRain.color, gxColor(1.0f, 1.0f, 1.0f, 2.0f)) << "opaque black plus white";
  EXPECT_EQ(manager->currentMist.color, gxColor(1.0f, 1.0f, 1.0f, 2.0f));
  EXPECT_EQ(manager->currentSnow.density, 0.0f) << "\"Clear\" has no snow, not the default half";
  // The filter's sum starts from alpha 0, unlike the rain's and mist's, so its alpha comes out as
  // the entry's own.
  EXPECT_EQ(manager->currentLensFilter.color, gxColor(1.0f, 1.0f, 1.0f, 0.0f));
  EXPECT_NEAR(manager->GetPrevailingWindDirection(), 10.0f * 0.017453292f, 1e-5f);
  // Half in the wet region: half its patches, half its mist, its filter at half strength.
  At(150.0f, 0.0f);
  // 0.5 x 30 patches, with none from "Clear". The colours below mix in the same way: the filter's
  // red is 0.5 x 1 + 0.5 x 0 = 0.5, the rain's 0.5 x 1 + 0.5 x 0.5 = 0.75.
  EXPECT_EQ(manager->currentRain.particleCount, 15);
  EXPECT_EQ(manager->currentMist.particleCount, 150);
  EXPECT_FLOAT_EQ(manager->currentMist.alpha, 0.4f);
  EXPECT_FLOAT_EQ(manager->currentLensFilter.color.a, 0.2f);
  EXPECT_FLOAT_EQ(manager->currentLensFilter.color.r, 0.5f);
  EXPECT_FLOAT_EQ(manager->currentRain.color.b, 1.0f);
  EXPECT_FLOAT_EQ(manager->currentRain.color.r, 0.75f);
}

// Passes hand-made blend lists straight to BlendCurrentSettings, so the weights and headings need
// not match any region. The calls build on each other: the case that keeps the old direction
// relies on the 45 degrees left by the one before it.
TEST_F(WeatherBlend, ThePrevailingWindBlendsByDirectionWithTheOppositeRuleForTwo) {
  // Two blends exactly opposite: 90 and 270 with weights 0.25 and 0.75 give 270 + 0.25 x (90 - 270) = 225,
  // wrapped to -135.
  const gmWeatherSettings& wet = manager->GetNamedSettings()[1];
  const gmWeatherSettings& cold = manager->GetNamedSettings()[2];
  manager->BlendCurrentSettings({{&wet, 0.25f, 90.0f}, {&cold, 0.75f, 270.0f}});
  EXPECT_NEAR(manager->GetPrevailingWindDirection(), -135.0f * 0.017453292f, 1e-5f);
  // -90 is 270 once made non-negative.
  manager->BlendCurrentSettings({{&wet, 0.5f, -90.0f}, {&cold, 0.5f, 90.0f}});
  // Halfway between 270 and 90 is 180, which comes out as -180 because the range includes -pi and
  // excludes pi.
  EXPECT_NEAR(manager->GetPrevailingWindDirection(), 180.0f * 0.017453292f - 6.2831855f, 1e-4f);
  // Otherwise the weighted sum of the headings: 0 and 90 equally is 45.
  manager->BlendCurrentSettings({{&wet, 0.5f, 0.0f}, {&cold, 0.5f, 90.0f}});
  EXPECT_NEAR(manager->GetPrevailingWindDirection(), 45.0f * 0.017453292f, 1e-5f);
  // Three whose weighted headings sum to nothing (in floats only weights of 0 do) keep the direction before.
  manager->BlendCurrentSettings({{&wet, 0.0f, 0.0f}, {&cold, 0.0f, 120.0f}, {&wet, 0.0f, 240.0f}});
  EXPECT_NEAR(manager->GetPrevailingWindDirection(), 45.0f * 0.017453292f, 1e-5f);
  // A heading far outside one turn is wrapped, not looped over.
  manager->BlendCurrentSettings({{&wet, 0.5f, -1.0e30f}, {&cold, 0.5f, 1.0e30f}});
  // At 1e30 neighbouring floats lie much more than 360 apart, so taking off one turn at a time
  // would change nothing and the loop would not end. The checks ask just for a result in range,
  // since the heading itself has no meaningful precision left.
  EXPECT_GE(manager->GetPrevailingWindDirection(), -3.1415927f);
  EXPECT_LT(manager->GetPrevailingWindDirection(), 3.1415927f);
}

TEST_F(WeatherBlend, WhileTheBlurIsSuspendedTheFilterIsTheDefaultAndTheBlurIsLeftAlone) {
  // Must be set before the blend, because that is where the filter is chosen; clearing it later
  // has no effect on the filter until the next blend.
  manager->blurSuspended = true;
  At(0.0f, 0.0f);
  EXPECT_EQ(manager->currentLensFilter.color, gxColor(1.0f, 1.0f, 1.0f, 0.0f));
  EXPECT_EQ(manager->currentLensFilter.contrast, 1.0f);
  // A value unlike blur type 0's 4, so that a write by UpdateBlurSettings would show.
  gxRenderSurfaceBlurEffects::g_blurPassCount = 11;
  manager->UpdateBlurSettings();
  EXPECT_EQ(gxRenderSurfaceBlurEffects::g_blurPassCount, 11);
  manager->blurSuspended = false;
  At(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(manager->currentLensFilter.color.a, 0.4f);
  manager->UpdateBlurSettings();
  EXPECT_EQ(gxRenderSurfaceBlurEffects::g_blurPassCount, 4) << "blur type 0's";
}

TEST_F(WeatherBlend, ACalmWindMakesNoVelocityAndAWindStaysWithinItsBounds) {
  At(500.0f, 500.0f);
  manager->UpdateWindSettings(0.033f);
  EXPECT_EQ(manager->GetWindSpeed(), 0.0f) << "speeds 0 and 0";
  EXPECT_EQ(g_gmWeatherManager_windVelocity.x, 0.0f);
  EXPECT_EQ(g_gmWeatherManager_windVelocity.y, 0.0f);
  // Filled by position, so the order of the struct's fields matters: 20 degrees of variance, a
  // period of 3, speeds from 36 to 72 km/h and a speed change time of 2. Divided by 3.6 the speeds
  // are the 10 and 20 checked below.
  manager->currentWind = gmWindSettings{20.0f, 3.0f, 36.0f, 72.0f, 2.0f};
  // 300 steps of 0.033 come to 9.9, enough for several changes of both direction and speed.
  for (int frame = 0; frame < 300; ++frame) {
    manager->UpdateWindSettings(0.033f);
    ASSERT_GE(manager->GetWindSpeed(), 10.0f - 1e-4f) << frame;
    ASSERT_LE(manager->GetWindSpeed(), 20.0f + 1e-4f) << frame;
    // A plain difference is enough here: the prevailing heading is 10 degrees, so 20 either side
    // stays clear of the wrap at half a turn.
    const float offset = manager->GetWindAngle() - manager->GetPrevailingWindDirection();
    ASSERT_LE(std::fabs(offset), 20.0f * 0.017453292f + 1e-4f) << frame;
  }
  const mlVector3D v = manager->GetWindVelocity();
  EXPECT_FLOAT_EQ(g_gmWeatherManager_windVelocity.x, v.x);
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), manager->GetWindSpeed(), 0.02f);
}

// The sound reads the weather through a hook that is there while a manager exists. The first
// reading is taken after a blend but before any wind update, the second after one.
TEST_F(WeatherBlend, TheSoundHearsTheRainAndTheWind) {
  ASSERT_NE(gmSoundSystem3::Hooks().getWeather, nullptr);
  At(0.0f, 0.0f);
  gmSoundWeather weather;
  gmSoundSystem3::Hooks().getWeather(weather);
  EXPECT_EQ(weather.rainParticleCount, 30);
  EXPECT_EQ(weather.windSpeed, 0.0f) << "calm from the start, before a frame has run";
  EXPECT_EQ(weather.windVariationPeriod, 3.4e37f) << "a direction that never varies never changes";
  manager->currentWind = gmWindSettings{20.0f, 3.0f, 36.0f, 72.0f, 2.0f};
  // Without this step the hook would still report the calm speed, since the speed is worked out
  // here and not when currentWind is set.
  manager->UpdateWindSettings(0.033f);
  gmSoundSystem3::Hooks().getWeather(weather);
  EXPECT_EQ(weather.windVariationPeriod, 3.0f);
  EXPECT_NEAR(weather.windVariationAmplitude, 20.0f * 0.017453292f, 1e-6f);
  EXPECT_GE(weather.windSpeed, 10.0f - 1e-4f);
  // Destroying the manager must clear both the hook and the instance, or the sound would call into
  // a manager that is gone.
  manager.reset();
  EXPECT_EQ(gmSoundSystem3::Hooks().getWeather, nullptr);
  EXPECT_EQ(gmWeatherManager::GetInstance(), nullptr);
}

TEST_F(Weather, TheDiscsClearSkyAndBlurKeepTheSampleLevelsLook) {
  // Uses the helper's own weather files instead of the test's objects, and so builds the manager
  // directly rather than through Make.
  ts::WriteWeatherFiles(root);
  manager = std::make_unique<gmWeatherManager>();
  // One Update carries the loaded settings through to the shader lighting, the blur globals and
  // the wind, which are read back below.
  manager->Update(0.033f);
  const gmShaderLighting& l = gmShaderLighting::Get();
  EXPECT_EQ(l.ambientIntensity, 0.5f);
  EXPECT_EQ(l.shadowAmbient, 0.5f);
  EXPECT_EQ(l.diffuseIntensity, 1.0f);
  EXPECT_EQ(l.shadowDiffuse, 0.0f);
  EXPECT_EQ(l.reflectiveIntensity, 0.0f);
  EXPECT_EQ(g_gmShader_backlightColor, gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  namespace blur = gxRenderSurfaceBlurEffects;
  // Copied before RestoreDefaultSettings overwrites the same globals; the comparison is between
  // what the weather set and what the defaults are.
  const int passes = blur::g_blurPassCount, levels = blur::g_blurLevelCount, system = blur::g_blurCoordinateSystem;
  const gxColor highlight = blur::g_highlightLevel;
  blur::RestoreDefaultSettings();
  EXPECT_EQ(passes, blur::g_blurPassCount);
  EXPECT_EQ(levels, blur::g_blurLevelCount);
  EXPECT_EQ(system, blur::g_blurCoordinateSystem);
  EXPECT_EQ(highlight, blur::g_highlightLevel);
  EXPECT_EQ(g_gmWeatherManager_windVelocity.x, 0.0f) << "no wind in the clear";
  EXPECT_EQ(manager->GetNamedSettings().front().name, "Clear");
}

}  // namespace
