// The snow: its wave and pattern helpers, the flake ball, what it takes from the weather (the target count,
// the descent, the focus distance), and its clusters: built hidden under the snow node, drifting with the
// snow's velocity, shown or hidden only when they jump a pattern cell, and not drawn in the update of a jump.
#include "game/environment/weather/GM_SnowClusterMotion.h"
#include "game/environment/weather/GM_SnowEffect.h"
#include "game/environment/weather/GM_SnowMeshProxy.h"
#include "game/environment/weather/GM_SnowPattern.h"
#include "game/environment/weather/GM_StaticSnowflakeDistribution.h"
#include "game/environment/weather/GM_WeatherManager.h"
#include "files/data/DB_DictionaryManager.h"
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/effects/GX_ParticleDrawState.h"
#include "tests/support/TS_DeviceTest.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WeatherFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

TEST(SnowPattern, TheWaveIsAParabolaOfPeriodOne) {
  const struct {
    float phase;
    int harmonic;
    float value;
  } cases[] = {{0.25f, 1, 0.5f}, {0.25f, 2, 1.0f}, {-0.25f, 1, 0.5f}, {0.0f, 1, -1.0f}, {0.5f, 1, 1.0f},
               {-1.0f, 1, -1.0f}, {1.75f, 1, 0.5f}, {0.75f, 2, 1.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(FastNormalisedSin(c.phase, c.harmonic), c.value) << c.phase << " x" << c.harmonic;
}

TEST(SnowPattern, APositionFindsItsPlaceInItsCellAndTheCellsNearestTheTarget) {
  g_snowPatternRepeatDistance = 50.0f;
  const mlVector3D f = FindPatternFraction(mlVector3D(25, -25, 0));
  EXPECT_FLOAT_EQ(f.x, 0.0f);
  EXPECT_FLOAT_EQ(f.y, 0.0f);
  EXPECT_FLOAT_EQ(f.z, 0.5f);
  const mlVector3D g = FindPatternFraction(mlVector3D(60, -60, 124));
  EXPECT_FLOAT_EQ(g.x, 0.7f);
  EXPECT_FLOAT_EQ(g.y, 0.3f);
  EXPECT_NEAR(g.z, 0.98f, 1e-5f);
  // A cluster at (10, 0, 0) is brought within half a cell of the target (120, -80, 30): 2 cells in x, -2 in
  // y (from -80, the nearest whole cells), 1 in z.
  const mlVector3D o = FindNearestInPattern(50.0f, mlVector3D(10, 0, 0), mlVector3D(120, -80, 30));
  EXPECT_EQ(o.x, 100.0f);
  EXPECT_EQ(o.y, -100.0f);
  EXPECT_EQ(o.z, 50.0f);
  g_snowPatternRepeatBias = mlVector3D(0, 0, -30);
  EXPECT_EQ(FindNearestInPattern(50.0f, mlVector3D(10, 0, 0), mlVector3D(120, -80, 30)).z, 0.0f) << "the bias";
  g_snowPatternRepeatBias = mlVector3D(0, 0, 0);
  EXPECT_EQ(gmSnowFloor(-1.5f), -2.0f);
  EXPECT_EQ(gmSnowFloor(-0.5f), -1.0f);
  EXPECT_EQ(gmSnowFloor(2.5f), 2.0f);
}

TEST(SnowPattern, FlakesFillABallOfRadiusSix) {
  const gmStaticSnowflakeDistribution distribution;
  float farthest = 0.0f;
  int inner = 0;
  for (int i = 0; i < 2000; ++i) {
    mlVector3D p(0, 0, 0), n(0, 0, 1);
    gxColor c(0, 0, 0, 0);
    mlVector2D uv(0, 0);
    distribution.Visit(p, n, c, uv, 0.0f);
    const float r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    farthest = std::max(farthest, r);
    if (r < 3.0f) ++inner;
    ASSERT_EQ(c, gxColor(1, 1, 1, 1));
    ASSERT_EQ(uv.x, 0.5f);
    ASSERT_EQ(uv.y, 0.0f);
  }
  EXPECT_LE(farthest, 6.0f);
  EXPECT_GT(farthest, 5.8f);
  // Evenly: an eighth of the ball's volume lies within half its radius.
  EXPECT_NEAR(inner / 2000.0f, 0.125f, 0.03f);
}

// A snow on the console device (its brush is a permanent client) with the disc's weather, snow set by hand.
class Snow : public tsDeviceTest<> {
 protected:
  void SetUp() override {
    tsDeviceTest<>::SetUp();
    dbDictionaryManager::Startup(true);
    ts::WriteWeatherFiles(root);
    weather = std::make_unique<gmWeatherManager>();
    snow = std::make_unique<gmSnowEffect>();
  }
  void TearDown() override {
    snow.reset();
    weather.reset();
    dbDictionaryManager::Shutdown();
    gmWeatherTypes_ResetTables();
    g_gmWeatherManager_windVelocity = mlVector3D(0.0f, 0.0f, 0.0f);
    g_snowPatternRepeatDistance = 50.0f;
    g_cameraPosition = g_cameraForward = mlVector3D(0, 0, 0);
    tsDeviceTest<>::TearDown();
  }

  tsTempDataRoot root;
  std::unique_ptr<gmWeatherManager> weather;
  std::unique_ptr<gmSnowEffect> snow;
};

TEST_F(Snow, ItBuildsFortyFiveHiddenClustersOfOneBrushInDisplayList23) {
  EXPECT_EQ(gmSnowEffect::s_instance, snow.get());
  EXPECT_EQ(snow->GetMeshCount(), 45);
  EXPECT_EQ(snow->GetShownCount(), 0);
  ASSERT_EQ(snow->GetChildCount(), 45);
  EXPECT_NE(snow->GetBrush(), nullptr);
  for (int i = 0; i < 45; ++i) {
    const gmSnowClusterMotion* cluster = snow->GetCluster(i);
    EXPECT_FALSE(cluster->IsShown());
    EXPECT_EQ(cluster->GetDisplayListIndex(), 23);
    ASSERT_NE(cluster->GetProxy(), nullptr);
    EXPECT_EQ(cluster->GetProxy()->GetBrush(), snow->GetBrush());
    EXPECT_EQ(cluster->GetProxy()->GetDisplayListIndex(), 23);
    EXPECT_EQ(cluster->GetProxy()->GetParent()->GetParent(), cluster) << "under the cluster's interpolator";
    const mlVector3D& p = cluster->GetBasePosition();
    for (float c : {p.x, p.y, p.z}) EXPECT_TRUE(c >= -25.0f && c <= 25.0f) << c;
    // The three meshes of a cluster start together.
    const mlVector3D& first = snow->GetCluster(i - i % 3)->GetBasePosition();
    EXPECT_EQ(p.x, first.x);
    EXPECT_EQ(p.z, first.z);
  }
  snow.reset();
  EXPECT_EQ(gmSnowEffect::s_instance, nullptr);
}

TEST_F(Snow, TheWeatherSetsTheTargetCountTheDescentAndTheFocusDistance) {
  const struct {
    float density, descent, focus;
    int target;
    float fall, focusDistance;
  } cases[] = {{0.5f, 1, 40, 22, 1, 55},   {1, 150, 5, 45, 1, 25},      {0, -150, 200, 0, 1, 115},
               {2, 3, 50, 45, 3, 65},      {-1, 100, 10, 0, 100, 25}};
  for (const auto& c : cases) {
    weather->currentSnow.density = c.density;
    weather->currentSnow.descentSpeed = c.descent;
    weather->currentSnow.focusDistance = c.focus;
    snow->UpdateFromWeatherSettings();
    EXPECT_EQ(snow->GetTargetCount(), c.target) << c.density;
    EXPECT_EQ(snow->GetVelocity().z, -c.fall) << c.descent;
    EXPECT_EQ(g_focusDistance, c.focusDistance) << c.focus;
  }
}

TEST_F(Snow, ClustersAreShownOrHiddenOnlyAsTheyJumpACell) {
  weather->currentSnow.density = 1.0f;
  weather->currentSnow.gustAmplitude = 0.0f;
  weather->currentSnow.descentSpeed = 1.0f;
  // The camera far off along x: every cluster must jump to reach the focus point, and shows as it does.
  g_cameraPosition = mlVector3D(1000, 0, 0);
  g_cameraForward = mlVector3D(1, 0, 0);
  snow->UpdateWithTimeStep(0.1f);
  EXPECT_EQ(snow->GetShownCount(), 45);
  for (int i = 0; i < 45; ++i) {
    const gmSnowClusterMotion* c = snow->GetCluster(i);
    EXPECT_TRUE(c->IsShown()) << i;
    EXPECT_EQ(c->GetUpdatesSinceWrap(), 0) << i;
    // It falls by 7 x the descent a second.
    EXPECT_NEAR(c->GetVelocity().z, -7.0f, 1e-5f);
    // The focus lies 15 + 40 ahead: the whole cells that bring the cluster nearest x 1055.
    const float cells = std::floor(0.5f + (1055.0f - c->GetBasePosition().x) / 50.0f);
    EXPECT_EQ(c->GetPatternOffset().x, 50.0f * cells) << i;
  }
  // No density, the camera still: nobody jumps, so all stay shown.
  weather->currentSnow.density = 0.0f;
  snow->UpdateWithTimeStep(0.1f);
  EXPECT_EQ(snow->GetShownCount(), 45);
  EXPECT_EQ(snow->GetCluster(0)->GetUpdatesSinceWrap(), 1);
  // The camera moves on by two cells: each cluster jumps, and hides as it does.
  g_cameraPosition = mlVector3D(1100, 0, 0);
  snow->UpdateWithTimeStep(0.1f);
  EXPECT_EQ(snow->GetShownCount(), 0);
  for (int i = 0; i < 45; ++i) EXPECT_FALSE(snow->GetCluster(i)->IsShown()) << i;
}

}  // namespace
