// The environment's stand-ins: the weather answers the sound with no rain, no wind and a steady direction
// while it runs; the quadtree hands a visitor the instances inside a frustum; the water's ecosystem
// container is a new empty node; the full-screen lens filter's level moves toward its target by the
// manager's frame update.
#include "collision/PL_CollisionModelSphere.h"
#include "foundation/maths/ML_Frustum.h"
#include "game/environment/ECO_Collection.h"
#include "game/environment/ECO_Rectangle.h"
#include "game/environment/ECO_Visitor.h"
#include "game/environment/GM_EcosystemManager.h"
#include "game/environment/GM_FullScreenEffectsManager.h"
#include "game/environment/GM_WaterHack.h"
#include "game/environment/GM_WeatherManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "sound/game/GM_SoundSystem3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

TEST(WeatherManager, TheSoundReadsItsDefaultsWhileItRuns) {
  EXPECT_EQ(gmSoundSystem3::Hooks().getWeather, nullptr);
  gmWeatherManager::Startup();
  auto getWeather = gmSoundSystem3::Hooks().getWeather;
  ASSERT_NE(getWeather, nullptr);
  gmSoundWeather weather;
  weather.rainParticleCount = 9;
  weather.windSpeed = 9.0f;
  weather.windVariationPeriod = 9.0f;
  weather.windVariationAmplitude = 9.0f;
  getWeather(weather);
  EXPECT_EQ(weather.rainParticleCount, 0);
  EXPECT_EQ(weather.windSpeed, 0.0f);
  EXPECT_EQ(weather.windVariationPeriod, 3.4e37f);
  EXPECT_EQ(weather.windVariationAmplitude, 0.0f);
  gmWeatherManager::Shutdown();
  EXPECT_EQ(gmSoundSystem3::Hooks().getWeather, nullptr);
  EXPECT_EQ(gmWeatherManager::GetInstance(), nullptr);
}

TEST(LensFilter, ItsLevelMovesTowardTheTargetByTheRemainingDifference) {
  struct Case {
    const char* name;
    float level, target, rate, dt, expected;
  };
  for (const Case& c : {Case{"a tenth of the way in 0.1 s at rate 1", 1.0f, 0.0f, 1.0f, 0.1f, 0.9f},
                        Case{"upward as well", 0.0f, 1.0f, 40.0f, 0.02f, 0.8f},
                        Case{"a frame longer than the rate allows stops at the target", 1.0f, 0.0f, 0.5f, 3.0f, 0.0f},
                        Case{"no time, no change", 0.4f, 1.0f, 2.0f, 0.0f, 0.4f},
                        Case{"a negative frame does not move it away", 0.4f, 1.0f, 2.0f, -1.0f, 0.4f},
                        Case{"no rate holds it", 0.6f, 0.0f, 0.0f, 1.0f, 0.6f}}) {
    gmLensFilter filter;
    filter.SetCurrentLevel(c.level);
    filter.SetLevel(c.target, c.rate);
    filter.Update(c.dt);
    EXPECT_NEAR(filter.GetLevel(), c.expected, 1e-5f) << c.name;
  }
}

TEST(LensFilter, TheManagersFrameMovesItsFilterAndResetClearsIt) {
  gmFullScreenEffectsManager& manager = gmFullScreenEffectsManager::GetInstance();
  manager.Reset();
  gmLensFilter& filter = manager.GetLensFilter();
  const float red[4] = {0.8f, 0.2f, 0.2f, 1.0f};
  filter.SetColor(red);
  filter.SetDisplayListIndex(24);
  filter.SetCurrentLevel(1.0f);
  filter.SetLevel(0.0f, 1.0f);
  for (int frame = 0; frame < 50; ++frame) manager.Update(0.02f);
  EXPECT_NEAR(filter.GetLevel(), std::pow(0.98f, 50.0f), 1e-4f) << "one second of frames";
  EXPECT_EQ(filter.GetDisplayListIndex(), 24);
  EXPECT_FLOAT_EQ(filter.GetColor()[1], 0.2f);
  manager.Reset();
  EXPECT_EQ(filter.GetLevel(), 0.0f);
  EXPECT_EQ(filter.GetDisplayListIndex(), 0);
  EXPECT_FLOAT_EQ(filter.GetColor()[1], 1.0f);
}

struct Seen : ecoVisitor {
  void Visit(const mlVector3D& position, int type, float scale) override {
    positions.push_back(position);
    types.push_back(type);
    scales.push_back(scale);
  }
  std::vector<mlVector3D> positions;
  std::vector<int> types;
  std::vector<float> scales;
};

TEST(Ecosystem, TheQuadtreeHandsOnTheInstancesInAFrustum) {
  ecoQuadtree trees;
  trees.Add({10, 0, 0}, 1, 1.5f);
  trees.Add({-10, 0, 0}, 2, 1.0f);
  trees.Add({10, 20, 0}, 3, 1.0f);
  trees.Add({200, 0, 0}, 4, 1.0f);
  mlxFrustum frustum;
  frustum.SetNear(1.0f);
  frustum.SetFar(150.0f);
  frustum.SetHorizontalTangent(1.0f);
  Seen seen;
  trees.Query(&seen, frustum);
  ASSERT_EQ(seen.types.size(), 1u);
  EXPECT_EQ(seen.types[0], 1);
  EXPECT_EQ(seen.scales[0], 1.5f);
  trees.Query(nullptr, frustum);
  const ecoRectangle area(0, 0, 2, 3);
  EXPECT_TRUE(area.Contains({2, 3, 50}));
  EXPECT_FALSE(area.Contains({2.1f, 1, 0}));
}

TEST(Ecosystem, ACollectionClonesItsTypesModels) {
  ecoCollection collection;
  collection.GetType(0).collisionModel = std::make_unique<plCollisionModelSphere>(mlVector3D(0, 0, 1), 0.5f);
  std::unique_ptr<plCollisionModel> clone(collection.CloneCollisionModel(0));
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone.get(), collection.GetType(0).collisionModel.get());
  EXPECT_EQ(collection.CloneCollisionModel(1), nullptr);
  EXPECT_EQ(collection.CloneCollisionModel(ecoCollection::c_typeCount), nullptr);
  EXPECT_TRUE(gmEcosystemManager_Startup());
  EXPECT_EQ(gmEcosystemManager::s_instance->GetCollection(), nullptr);
  EXPECT_EQ(gmEcosystemManager::s_instance->GetEcosystemMode(), 0);
  gmEcosystemManager_Shutdown();
  EXPECT_EQ(gmEcosystemManager::s_instance, nullptr);
  std::unique_ptr<gxSceneNode> container(gmWaterHack_CreateEcoContainer());
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->GetFirstChild(), nullptr);
}

}  // namespace
