// The mist: its 392 particles in four lists (200 active at first), the count raised and lowered through the
// fading lists, two-second fades, the opacity by distance from the camera, the first render recording only
// the time, motion by wind and drift, and the colour the weather gives unless a sensor holds it.
#include "game/environment/GM_Mist.h"

#include "files/data/DB_DictionaryManager.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/environment/weather/GM_WeatherManager.h"
#include "game/flow/executor/GM_GameTime.h"
#include "graphics/effects/GX_ParticleDrawState.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WeatherFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class Mist : public ::testing::Test {
 protected:
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    ts::WriteWeatherFiles(root);
    weather = std::make_unique<gmWeatherManager>();
    mist = std::make_unique<gmMist>();
  }
  void TearDown() override {
    gmCreatureEffectSwitcher::s_vitrionSensorOverride = false;
    gmMist_NoMotion = false;
    mist.reset();
    weather.reset();
    dbDictionaryManager::Shutdown();
    gmWeatherTypes_ResetTables();
    g_gmWeatherManager_windVelocity = mlVector3D(0.0f, 0.0f, 0.0f);
  }
  struct Counts {
    std::size_t in, active, out, free;
    bool operator==(const Counts&) const = default;
  };
  Counts Lists() const {
    return {mist->GetFadingIn().size(), mist->GetActive().size(), mist->GetFadingOut().size(), mist->GetFree().size()};
  }

  tsTempDataRoot root;
  std::unique_ptr<gmWeatherManager> weather;
  std::unique_ptr<gmMist> mist;
};

TEST_F(Mist, ItStartsWithTwoHundredActiveParticlesInsideTheBox) {
  EXPECT_EQ(gmMist::GetInstance(), mist.get());
  EXPECT_EQ(Lists(), (Counts{0, 200, 0, 192}));
  for (const gmMistParticle* p : mist->GetActive()) {
    EXPECT_EQ(p->alpha, 1.0f);
    for (float c : {p->position.x, p->position.y, p->position.z}) EXPECT_TRUE(c >= 0.0f && c <= 75.0f) << c;
  }
  EXPECT_EQ(mist->GetColor(), 0xFFFFFFFFu);
  mist.reset();
  EXPECT_EQ(gmMist::GetInstance(), nullptr);
}

TEST_F(Mist, TheCountGrowsAndShrinksThroughTheFadingLists) {
  mist->SetParticleCount(250);
  EXPECT_EQ(Lists(), (Counts{50, 200, 0, 142}));
  for (const gmMistParticle* p : mist->GetFadingIn()) EXPECT_EQ(p->alpha, 0.0f);
  mist->UpdateFadingInParticles(1.0f);
  for (const gmMistParticle* p : mist->GetFadingIn()) EXPECT_EQ(p->alpha, 0.5f) << "half a fade a second";

  // Lowering takes those fading in first, then active ones.
  mist->SetParticleCount(180);
  EXPECT_EQ(Lists(), (Counts{0, 180, 70, 142}));
  // Raising again revives those fading out first, keeping their alpha, the last moved out first: the 20 that
  // were active, then 10 of those that were half faded in.
  mist->SetParticleCount(210);
  EXPECT_EQ(Lists(), (Counts{30, 180, 40, 142}));
  int full = 0, half = 0;
  for (const gmMistParticle* p : mist->GetFadingIn()) (p->alpha == 1.0f ? full : p->alpha == 0.5f ? half : full) += 1;
  EXPECT_EQ(full, 20);
  EXPECT_EQ(half, 10);

  // A full fade takes two seconds: in to active at 1, out to free at 0.
  mist->UpdateFadingInParticles(2.0f);
  mist->UpdateFadingOutParticles(2.0f);
  EXPECT_EQ(Lists(), (Counts{0, 210, 0, 182}));
  for (const gmMistParticle* p : mist->GetActive()) EXPECT_EQ(p->alpha, 1.0f);

  // More than the 392 there are: served as far as the free ones last.
  mist->SetParticleCount(500);
  EXPECT_EQ(Lists(), (Counts{182, 210, 0, 0}));
  mist->SetParticleCount(0);
  EXPECT_EQ(Lists(), (Counts{0, 0, 392, 0}));
}

TEST_F(Mist, OpacityRisesFromTheClearCoreAndFadesAtTheBoxEdge) {
  // r = 2 x distance / 75 with the default globals: near 0.2 and 0.4, far 0.85.
  const struct {
    float distance, opacity;
  } cases[] = {{0, 0}, {7.5f, 0}, {11.25f, 0.5f}, {15, 1}, {30, 1}, {31.875f, 1}, {34.6875f, 0.5f}, {37.5f, 0},
               {50, 0}};
  for (const auto& c : cases) EXPECT_NEAR(gmMist::OpacityAt(2.0f * c.distance / 75.0f), c.opacity, 1e-5f) << c.distance;
}

TEST_F(Mist, TheFirstRenderRecordsTheTimeThenTheWeatherDrivesCountColourAndMotion) {
  gmGameTime clock;
  clock.SetTickDuration(0.5f);
  clock.Tick();
  weather->currentMist.particleCount = 200;
  weather->currentMist.alpha = 0.7f;
  weather->currentMist.color = gxColor(0.85f, 0.95f, 0.85f, 1.0f);
  weather->currentMist.verticalDriftSpeed = 0.0f;
  std::vector<mlVector3D> before;
  for (const gmMistParticle* p : mist->GetActive()) before.push_back(p->position);
  mist->Render();
  EXPECT_EQ(mist->GetLastTime(), 0.0f);
  EXPECT_EQ(mist->GetSpritesDrawn(), 0);
  EXPECT_EQ(mist->GetColor(), 0xFFFFFFFFu) << "nothing stepped yet";

  // No wind and no drift: the particles stay; the colour is the weather's, packed.
  clock.Tick();
  mist->Render();
  EXPECT_EQ(mist->GetLastTime(), 0.5f);
  EXPECT_EQ(mist->GetColor(), 0xFFD8F2D8u);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(mist->GetActive()[i]->position.x, before[i].x) << i;
    EXPECT_EQ(mist->GetActive()[i]->position.z, before[i].z) << i;
  }

  // A rise of 3 a second over the clamped step of 0.13333334, wrapping over the top of the box once.
  weather->currentMist.verticalDriftSpeed = 3.0f;
  gmCreatureEffectSwitcher::s_vitrionSensorOverride = true;
  mist->SetColor(0xFF000000u);
  clock.Tick();
  mist->Render();
  EXPECT_EQ(mist->GetColor(), 0xFF000000u) << "a sensor's colour stays while it holds the mist";
  for (std::size_t i = 0; i < before.size(); ++i) {
    float z = before[i].z + 3.0f * 0.13333334f;
    if (z > 75.0f) z -= 75.0f;
    EXPECT_FLOAT_EQ(mist->GetActive()[i]->position.z, z) << i;
  }

  // Fewer particles asked for: the rest fade out.
  weather->currentMist.particleCount = 150;
  clock.Tick();
  mist->Render();
  EXPECT_EQ(Lists(), (Counts{0, 150, 50, 192}));
}

}  // namespace
