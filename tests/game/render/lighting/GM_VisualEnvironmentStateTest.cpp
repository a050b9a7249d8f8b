// The level's visual environment: its defaults, what its database's Weather, Misc and LODInfo objects change
// (and what a missing key leaves), the detail levels it writes, and the fog and clip range it hands on.
#include "game/render/lighting/GM_VisualEnvironmentState.h"

#include "files/data/DB_DictionaryManager.h"
#include "game/render/shadows/GM_CompressedShadowMap.h"
#include "game/render/scenes/GM_DetailLevels.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneFog.h"
#include "graphics/scene/GX_SceneFogPS2.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_DatabaseText.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs gmVisualEnvironmentState against databases written into a temporary data root. A test
// describes objects as type and key-value pairs, Load turns them into a file and has the state
// read it, and the getters, the detail levels, a camera or a scene then show the result. The
// state, the detail levels and the dictionaries are singletons, and the view distances and
// smooth-fog settings are static, so SetUp starts or saves them and TearDown undoes this in
// reverse order. The dictionary file has to be in place before a database that includes it is
// loaded.
class VisualEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int l = 0; l < 6; ++l) saved[l] = gxSceneNode::GetDetailLevelViewDistance(l);
    dbDictionaryManager::Startup(true);
    // Included dictionaries are found beside the database.
    for (const char* folder : {"", "LEVELS/TEST/", "LEVELS/SAMPLE/"})
      root.Write(std::string(folder) + "ENVIRONMENT.TMD", ts::SampleDataFile("environment.tmd"));
    gmDetailLevels::Startup();
    gmVisualEnvironmentState::Startup();
  }
  void TearDown() override {
    gmVisualEnvironmentState::Shutdown();
    gmDetailLevels::Shutdown();
    dbDictionaryManager::Shutdown();
    for (int l = 0; l < 6; ++l) gxSceneNode::SetDetailLevelViewDistance(l, saved[l]);
    // These are statics that outlast the scene, and the fog test changes all three, so the values
    // are put back for whichever test runs next.
    gxxSceneFog_PS2::s_smoothFogTable = true;
    gxxSceneFog_PS2::s_smoothEntryCount = 50;
    gxxSceneFog_PS2::s_smoothZeroCount = 50;
  }
  // A database of objects given as (type, [(key, value)]) written as Levels/Test/environment.tdb, then read.
  using Object = ts::DatabaseObject;
  // Each call overwrites the same file, so a second Load in a test reads only the new objects. The
  // file is written with slashes and capitals but asked for as Levels\Test\, and both must lead to
  // the same place.
  void Load(const std::vector<Object>& objects) {
    const std::string text = ts::DatabaseText({"environment.tmd"}, objects);
    root.Write("LEVELS/TEST/ENVIRONMENT.TDB", text);
    EXPECT_TRUE(State().LoadState("Levels\\Test\\"));
  }
  gmVisualEnvironmentState& State() { return *gmVisualEnvironmentState::s_instance; }
  const gmDetailLevels::ViewDistance& Level(unsigned int l) { return gmDetailLevels::GetInstance()->GetViewDistance(l); }

  tsTempDataRoot root;
  float saved[6];
};

// Works without the fixture, so it starts and shuts down the singleton itself.
TEST(DetailLevels, EveryLevelStartsUnlimited) {
  gmDetailLevels::Startup();
  for (unsigned int l = 0; l < 6; ++l) {
    EXPECT_TRUE(gmDetailLevels::GetInstance()->GetViewDistance(l).unlimited) << l;
    EXPECT_EQ(gmDetailLevels::GetInstance()->GetViewDistance(l).distance, 0.0f) << l;
  }
  gmDetailLevels::Shutdown();
  EXPECT_EQ(gmDetailLevels::GetInstance(), nullptr);
}

TEST(DetailLevelsDeathTest, ALevelOutsideTheTableIsFatal) {
  EXPECT_EXIT(
      {
        gmDetailLevels::Startup();
        gmDetailLevels::GetInstance()->GetViewDistance(6);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(VisualEnvironment, WithoutADatabaseTheDefaultsStay) {
  // Plants a limited distance at level 3, so the loop below proves that SetDefaults writes the
  // node distances instead of finding them already unlimited.
  gxSceneNode::SetDetailLevelViewDistance(3, 12.0f);
  State().SetDefaults();
  // A folder without a database is not a failure: the call still returns true and the defaults
  // stay.
  EXPECT_TRUE(State().LoadState("Levels\\Missing\\"));
  gxCamera camera;
  State().ApplyClipRange(&camera);
  float nearClip = 0.0f, farClip = 0.0f;
  camera.GetClipRange(nearClip, farClip);
  EXPECT_FLOAT_EQ(nearClip, 0.5f);
  EXPECT_FLOAT_EQ(farClip, 20000.0f);
  EXPECT_FALSE(State().GetDrawSun());
  EXPECT_EQ(State().GetFogVisibility(), 0.0f);
  for (int l = 0; l < 6; ++l) {
    EXPECT_TRUE(Level(static_cast<unsigned int>(l)).unlimited) << l;
    EXPECT_EQ(gxSceneNode::GetDetailLevelViewDistance(l), 3.4028235e37f) << l;
  }
  std::uint32_t bits;
  // Copied into an integer to compare the exact bits, since unlimited is stored as one particular
  // large float.
  const float unlimited = gxSceneNode::GetDetailLevelViewDistance(0);
  std::memcpy(&bits, &unlimited, 4);
  EXPECT_EQ(bits, 0x7DCCCCCCu);
  // The default sun: heading pi, pitch pi/4.
  const mlVector3D sun = State().GetSunDirection();
  EXPECT_NEAR(sun.x * sun.x + sun.y * sun.y + sun.z * sun.z, 1.0f, 1e-3f);
  // With a pitch of pi/4 the vertical part is sin(pi/4) = 0.7071; fabs leaves its sign open.
  EXPECT_NEAR(std::fabs(sun.z), 0.7071068f, 1e-3f);
}

TEST_F(VisualEnvironment, AWeatherObjectWithOnlyDrawSunGivesTheObjectDefaults) {
  Load({{"Weather", {{"DrawSun", "false"}}}});
  EXPECT_FALSE(State().GetDrawSun());
  // Without any Weather object this was 0. Once one exists, the keys it lacks read the
  // dictionary's values, here 10000.
  EXPECT_EQ(State().GetFogVisibility(), 10000.0f);
  EXPECT_FLOAT_EQ(State().GetFogNearRatio(), 0.1f);
  EXPECT_EQ(State().GetFogColor(), gxColor(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(State().GetFogType(), 0);
  EXPECT_EQ(State().GetShadowColor(), gxColor(0.0f, 0.0f, 0.0f, 1.0f));
  // A Weather object without the key draws the sun.
  Load({{"Weather", {{"FogVisibility", "250"}}}});
  // The first load left this false, so true shows that a missing key is read afresh and not
  // carried over.
  EXPECT_TRUE(State().GetDrawSun());
  EXPECT_EQ(State().GetFogVisibility(), 250.0f);
}

TEST_F(VisualEnvironment, EachObjectOverridesWhatItHolds) {
  Load({{"Weather", {{"ShadowColor", "0.25 0.5 0.75 1"}, {"FogVisibility", "300"}, {"FogType", "1"}}},
        {"Misc", {{"NearClip", "2"}, {"HasPlanetaryGravity", "true"}}}});
  EXPECT_EQ(State().GetShadowColor(), gxColor(0.25f, 0.5f, 0.75f, 1.0f));
  EXPECT_EQ(State().GetSkyColor(), gxColor(0.5f, 0.5f, 0.5f, 1.0f)) << "the dictionary's default";
  EXPECT_EQ(State().GetFogVisibility(), 300.0f);
  EXPECT_EQ(State().GetFogType(), gxFogType_Linear);
  EXPECT_EQ(State().GetNearClip(), 2.0f);
  // The Misc object names only NearClip, so the far clip keeps the 20000 it has by default.
  EXPECT_EQ(State().GetFarClip(), 20000.0f);
  EXPECT_TRUE(State().HasPlanetaryGravity());
  // Keys an object does not hold read the dictionary's defaults.
  Load({{"Weather", {{"ShadowColor", "0.25 0.5 0.75 1"}}}, {"Weather", {{"SkyColor", "1 0 0 1"}}},
        {"Misc", {{"FarClip", "900"}}}});
  // Weather objects are not merged. The second one has no ShadowColor, so it reads black and
  // replaces the 0.25 0.5 0.75 of the first.
  EXPECT_EQ(State().GetShadowColor(), gxColor(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(State().GetSkyColor(), gxColor(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(State().GetFarClip(), 900.0f);
  // The earlier load had set this to 2.
  EXPECT_EQ(State().GetNearClip(), 0.5f) << "a key the dictionary knows reads its default";
}

TEST_F(VisualEnvironment, ALODInfoObjectSetsOnlyTheLevelsItNames) {
  Load({{"LODInfo", {{"DetailLevelViewDistance_2", "40"}}}});
  for (unsigned int l = 0; l < 6; ++l) {
    // Unlike Weather, a level the object does not name stays unlimited with a stored distance of
    // 0, so the flag has to be checked before the distance.
    EXPECT_EQ(Level(l).unlimited, l != 2) << l;
    EXPECT_EQ(Level(l).distance, l == 2 ? 40.0f : 0.0f) << l;
    EXPECT_EQ(gxSceneNode::GetDetailLevelViewDistance(static_cast<int>(l)), l == 2 ? 40.0f : 3.4028235e37f) << l;
  }
  // A negative distance and zero: unlimited, and a distance of 0.
  Load({{"LODInfo", {{"DetailLevelViewDistance_2", "-5"}, {"DetailLevelViewDistance_4", "0"}}}});
  // This level was 40 after the first load; -5 makes it unlimited again, whereas 0 is a real
  // limit.
  EXPECT_TRUE(Level(2).unlimited);
  EXPECT_FALSE(Level(4).unlimited);
  EXPECT_EQ(gxSceneNode::GetDetailLevelViewDistance(4), 0.0f);
}

TEST_F(VisualEnvironment, TheFogGoesToTheSceneAndTheSmoothFogSettings) {
  Load({{"Weather",
         {{"FogType", "2"},
          {"FogColor", "0.2 0.4 0.6 1"},
          {"FogVisibility", "750"},
          {"FogStart", "0.3"},
          {"FogMinTransparency", "0.1"},
          {"FogMaxTransparency", "0.9"},
          {"SmoothFogTable", "false"},
          {"SmoothFogEntryCount", "20"},
          {"SmoothFogZeroCount", "7"}}}});
  gxScene scene;
  // Each value in the database differs from its default, so a setting that was not handed on would
  // show up below.
  State().ApplyFog(&scene);
  const gxSceneFog* fog = scene.GetEnvironment()->GetFog();
  EXPECT_EQ(fog->GetType(), gxFogType_Exponential);
  EXPECT_EQ(fog->GetColor(), gxColor(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(fog->GetVisibility(), 750.0f);
  EXPECT_FLOAT_EQ(fog->GetFogNearRatio(), 0.3f);
  EXPECT_FLOAT_EQ(fog->GetMinTransparency(), 0.1f);
  EXPECT_FLOAT_EQ(fog->GetMaxTransparency(), 0.9f);
  EXPECT_FALSE(gxxSceneFog_PS2::s_smoothFogTable);
  EXPECT_EQ(gxxSceneFog_PS2::s_smoothEntryCount, 20);
  EXPECT_EQ(gxxSceneFog_PS2::s_smoothZeroCount, 7);
}

TEST_F(VisualEnvironment, ALevelShadowMapGivesTheSunDirection) {
  State().SetSunDirection(mlVector3D(0.0f, 0.0f, 1.0f));
  {
    gmCompressedShadowMap map;
    // A unit vector, as 0.36 + 0.64 = 1, that differs from the state's own direction in both x and
    // z.
    map.Set(mlVector3D(0.6f, 0.0f, 0.8f), mlxAlignedBox(mlVector3D(0, 0, 0), mlVector3D(1, 1, 1)), 1, 1, 0, {}, {});
    EXPECT_EQ(State().GetSunDirection().x, 0.6f);
  }
  // The map's direction counts only while the map exists; after its destructor the direction set
  // on the state is back.
  EXPECT_EQ(State().GetSunDirection().z, 1.0f);
}

TEST_F(VisualEnvironment, TheSampleLevelDrawsItsSunInALinearFog) {
  root.Write("LEVELS/SAMPLE/ENVIRONMENT.TDB", ts::SampleDataFile("Levels/Sample/environment.tdb"));
  EXPECT_TRUE(State().LoadState("Levels\\Sample\\"));
  EXPECT_TRUE(State().GetDrawSun());
  // From 0.4 x 400 = 160 to 400, in the sky's pale blue.
  EXPECT_EQ(State().GetFogType(), gxFogType_Linear);
  EXPECT_EQ(State().GetFogVisibility(), 400.0f);
  EXPECT_EQ(State().GetFogNearRatio(), 0.4f);
  // The mask drops the top byte, so only the three colour bytes are compared.
  EXPECT_EQ(gxInternal_PackScaledColor(State().GetFogColor(), 1.0f) & 0xFFFFFF, 0xB8D8F0u);
  EXPECT_NE(State().GetShadowColor(), gxColor(0.0f, 0.0f, 0.0f, 1.0f));
  // Levels start unlimited, so false here means the sample database itself gives level 5 a
  // distance.
  EXPECT_FALSE(Level(5).unlimited);
}

}  // namespace
