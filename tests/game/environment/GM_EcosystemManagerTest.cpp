// The ecosystem manager without a forest (the grass renderer and the projected sprites only) and on a forest
// level whose collection file is missing, its grass types, the primary fade of the promotion's near distances,
// the container's cull under a cell manager, and the tree shadows' palette, texel snap, sprite intensity and
// the configuration's switch that turns them on or off.
#include "game/environment/GM_EcosystemManager.h"

#include "files/data/DB_DictionaryManager.h"
#include "foundation/maths/ML_Sphere.h"
#include "game/effects/decals/GM_ProjectedSpriteManager.h"
#include "game/environment/GM_EcoContainer.h"
#include "game/environment/GM_EcoSpriteShadowVisitor.h"
#include "game/environment/GM_GrassRenderer.h"
#include "game/environment/GM_WaterHack.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_PromotionAlphaDistance.h"
#include "game/environment/eco/ECO_Visitor.h"
#include "game/flow/UT_GameConfig.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "game/render/scenes/GM_StaticSceneSplatSources.h"
#include "tests/support/TS_CellWorld.h"
#include "tests/support/TS_CullWalk.h"
#include "tests/support/TS_DatabaseText.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gmEcosystemManagerTest {

// Fixture for the tests that start a manager. The fade writes the two global near distances, so
// they are saved before each test and put back after it; otherwise one test's values would become
// the starting values of the next. The environment state starts with its defaults, which each test
// then uses or overrides.
class EcosystemManager : public ::testing::Test {
 protected:
  void SetUp() override {
    m_near0 = g_promotionAlphaDistance.instanceNear0;
    m_near1 = g_promotionAlphaDistance.instanceNear1;
    gmVisualEnvironmentState::Startup();
  }
  void TearDown() override {
    // Runs even when the test has already shut its manager down or never started one, so a failed
    // assertion cannot leave a manager behind. It comes before the environment state goes and
    // before the near distances are restored, so nothing the manager does on its way out can
    // overwrite them.
    gmEcosystemManager_Shutdown();
    gmVisualEnvironmentState::Shutdown();
    g_promotionAlphaDistance.instanceNear0 = m_near0;
    g_promotionAlphaDistance.instanceNear1 = m_near1;
  }
  float m_near0 = 0.0f, m_near1 = 0.0f;
};

TEST_F(EcosystemManager, WithoutAnEcosystemButWithTheGrassShaderOnlyTheGrassRendererAndProjectedSpritesAreMade) {
  // These two preconditions select the branch of the start-up under test: no forest, hence no
  // collection or container, but grass.
  ASSERT_FALSE(gmVisualEnvironmentState::s_instance->HasEcoSystem());
  ASSERT_TRUE(gmVisualEnvironmentState::s_instance->HasGrassShader());
  ASSERT_TRUE(gmEcosystemManager_Startup());
  gmEcosystemManager* manager = gmEcosystemManager::s_instance;
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetEcosystemMode(), 0);
  EXPECT_EQ(manager->GetCollection(), nullptr);
  EXPECT_EQ(manager->GetContainer(), nullptr);
  ASSERT_NE(manager->GetGrassRenderer(), nullptr);
  EXPECT_EQ(manager->GetGrassRenderer()->GetDisplayListIndex(), 16);
  EXPECT_EQ(manager->GetGrassRenderer()->GetFlags() & 0x3u, 0x3u);
  EXPECT_NE(gmProjectedSpriteManager::GetInstance(), nullptr);
  // The splat sources hold a plain pointer to the manager, set by the start-up. The check after
  // the shutdown matters as much: a pointer left there would outlive the manager.
  EXPECT_EQ(gmStaticSceneSplatSources::GetEcosystem(), manager);
  EXPECT_FALSE(manager->ShadowsEnabled()) << "no configuration";
  gmEcosystemManager_Shutdown();
  EXPECT_EQ(gmEcosystemManager::s_instance, nullptr);
  EXPECT_EQ(gmProjectedSpriteManager::GetInstance(), nullptr);
  EXPECT_EQ(gmStaticSceneSplatSources::GetEcosystem(), nullptr);
}

TEST_F(EcosystemManager, GrassTypesAreNumberedInTheOrderAddedAndKeepTheirParameters) {
  gmEcosystemManager manager;
  gmGrassParameters first;
  first.density = 0.5f;
  gmGrassParameters second;
  second.animation = true;
  second.scaleY = 2.0f;
  // The returned number is the index that GetGrassType takes later, so the first type gets 0 and
  // the second 1.
  EXPECT_EQ(manager.AddGrassType("GRASS", first), 0);
  EXPECT_EQ(manager.AddGrassType("DRIFT", second), 1);
  ASSERT_EQ(manager.GetGrassTypeCount(), 2);
  EXPECT_EQ(manager.GetGrassType(0).density, 0.5f);
  EXPECT_TRUE(manager.GetGrassType(1).animation);
  EXPECT_EQ(manager.GetGrassType(1).scaleY, 2.0f);
  EXPECT_EQ(manager.GetGrassType(1).texture, nullptr) << "no texture archive holds it";
  // Startup was never called on this manager; Shutdown must still empty the list of types.
  manager.Shutdown();
  EXPECT_EQ(manager.GetGrassTypeCount(), 0);
}

// The fade from given near distances, one step at a time: each case the calls before the steps and what the
// near distances are after each step.
TEST_F(EcosystemManager, ThePrimaryFadeStepsATenthOfTheWayAndEndsOnNear0Alone) {
  gmEcosystemManager manager;
  g_promotionAlphaDistance.instanceNear0 = 10.0f;
  g_promotionAlphaDistance.instanceNear1 = 20.0f;
  // Startup takes the current near distances as the saved ones, the targets every later enable
  // returns to, so the globals have to be set before it.
  ASSERT_TRUE(manager.Startup());
  EXPECT_EQ(manager.GetSavedNear0(), 10.0f);
  EXPECT_EQ(manager.GetSavedNear1(), 20.0f);
  // Disabling takes the near distances to zero and enabling brings them back to the saved pair.
  // Each update moves them a tenth of what remains: 10 and 20 become 9 and 18.
  manager.DisablePrimaryFade();
  manager.UpdatePrimaryFade();
  EXPECT_FLOAT_EQ(g_promotionAlphaDistance.instanceNear0, 9.0f);
  EXPECT_FLOAT_EQ(g_promotionAlphaDistance.instanceNear1, 18.0f);
  // Enabling during the fade starts back from zero.
  manager.EnablePrimaryFade();
  EXPECT_EQ(g_promotionAlphaDistance.instanceNear0, 0.0f);
  EXPECT_EQ(g_promotionAlphaDistance.instanceNear1, 0.0f);
  manager.UpdatePrimaryFade();
  EXPECT_FLOAT_EQ(g_promotionAlphaDistance.instanceNear0, 1.0f);
  EXPECT_FLOAT_EQ(g_promotionAlphaDistance.instanceNear1, 2.0f);
  // Disabling during the fade starts back from the saved distances.
  manager.DisablePrimaryFade();
  EXPECT_EQ(g_promotionAlphaDistance.instanceNear0, 10.0f);
  EXPECT_EQ(g_promotionAlphaDistance.instanceNear1, 20.0f);
  int steps = 0;
  // The limit of 1000 only keeps a fade that never ends from hanging the test; the step count
  // below would then fail.
  while (manager.IsFadeActive() && steps < 1000) {
    manager.UpdatePrimaryFade();
    ++steps;
  }
  // 10 x 0.9^n <= 0.005 first at n = 73.
  EXPECT_EQ(steps, 73);
  // Near0 alone decides the end. After 73 steps it is about 0.0046, while near1 is still about
  // 0.0091, above the limit; both are then set to exactly zero, hence the exact comparison.
  EXPECT_EQ(g_promotionAlphaDistance.instanceNear0, 0.0f);
  EXPECT_EQ(g_promotionAlphaDistance.instanceNear1, 0.0f);
  // The first fade has ended, so this one runs its full length from zero. The gap to 10 shrinks by
  // the same factor of 0.9, which gives the same 73 steps, and the end lands exactly on the saved
  // distances.
  manager.EnablePrimaryFade();
  steps = 0;
  while (manager.IsFadeActive() && steps < 1000) {
    manager.UpdatePrimaryFade();
    ++steps;
  }
  EXPECT_EQ(steps, 73);
  EXPECT_EQ(g_promotionAlphaDistance.instanceNear0, 10.0f);
  EXPECT_EQ(g_promotionAlphaDistance.instanceNear1, 20.0f);
  // Idle: an update changes nothing.
  manager.UpdatePrimaryFade();
  EXPECT_EQ(g_promotionAlphaDistance.instanceNear0, 10.0f);
  manager.Shutdown();
}

TEST_F(EcosystemManager, WithTheBuiltInNearDistancesEachFadeEndsOnItsFirstUpdate) {
  gmEcosystemManager manager;
  // The end test is signed. One step takes near0 from -0.05 to -0.045, which is already below the
  // 0.005 limit, so the fade ends at once and near1 jumps to its end value although it has barely
  // moved.
  g_promotionAlphaDistance.instanceNear0 = -0.05f;
  g_promotionAlphaDistance.instanceNear1 = 0.05f;
  ASSERT_TRUE(manager.Startup());
  manager.DisablePrimaryFade();
  manager.UpdatePrimaryFade();
  EXPECT_FALSE(manager.IsFadeActive());
  EXPECT_EQ(g_promotionAlphaDistance.instanceNear0, 0.0f);
  EXPECT_EQ(g_promotionAlphaDistance.instanceNear1, 0.0f);
  manager.EnablePrimaryFade();
  manager.UpdatePrimaryFade();
  EXPECT_FALSE(manager.IsFadeActive());
  EXPECT_EQ(g_promotionAlphaDistance.instanceNear0, -0.05f);
  EXPECT_EQ(g_promotionAlphaDistance.instanceNear1, 0.05f);
  manager.Shutdown();
}

// Below the container: a hidden outside cell switches every node off without culling; a visible one switches
// them back on and culls as a plain node.
TEST(EcoContainer, AHiddenOutsideCellClearsTheFlagBelowTheContainerAndAVisibleOneSetsIt) {
  // The recording device stands in for a real one, so the cull can run without drawing.
  tsRecordingDevice device;
  ts::CellWorld world;
  // The container looks the cell up by this name in the current cell manager, so the world has to
  // be linked before the first cull.
  gxCell* outside = world.AddSpan(gxCellManager::kOutsideCellName, 0, 0.0f, 10.0f);
  world.Link();
  ASSERT_EQ(gxCellManager::GetCurrentInstance(), &world.manager);
  std::unique_ptr<gxSceneNode> container(gmWaterHack_CreateEcoContainer());
  ASSERT_NE(dynamic_cast<gmEcoContainer*>(container.get()), nullptr);
  EXPECT_EQ(container->GetFlags() & 0x2u, 0x2u);
  auto* child = new gxSceneNode;
  child->SetParent(container.get(), gxSceneNode::kLastChild);
  auto* grandchild = new gxSceneNode;
  grandchild->SetParent(child, gxSceneNode::kLastChild);
  // The flag is set on both levels first, so that finding it clear after the cull proves the
  // container cleared it, and that it went below its direct children.
  child->SetFlags(child->GetFlags() | 0x1);
  grandchild->SetFlags(grandchild->GetFlags() | 0x1);
  ts::CullWalk walk(device);
  // No cell has been listed as visible yet, so the outside cell counts as hidden here.
  container->Cull();
  EXPECT_EQ(child->GetFlags() & 0x1u, 0u);
  EXPECT_EQ(grandchild->GetFlags() & 0x1u, 0u);
  EXPECT_EQ(container->GetFlags() & 0x1u, gxSceneNode::kNodeDefaultFlags & 0x1u) << "the container's own stays";
  // Listing the cell is the only change between the two culls, so the flags coming back can only
  // be due to its visibility.
  world.manager.ListVisibleCell(outside);
  container->Cull();
  EXPECT_EQ(child->GetFlags() & 0x1u, 0x1u);
  EXPECT_EQ(grandchild->GetFlags() & 0x1u, 0x1u);
}

TEST(EcoShadows, ThePaletteHalvesTheShadowColourAndFadesItsTopEntriesTowardsBlack) {
  std::uint32_t palette[gmEcosystemManager::c_paletteSize];
  // Red 1.0 is halved to 127 (127.5 cut down) and green 0.5 to 63. Alpha is the entry less one,
  // with entry 0 staying at 0. From entry 200 on the colour is scaled by (256 - entry) / 56: entry
  // 228 has 28 / 56, half, giving 63 and 31, and entry 255 has 1 / 56, giving 2 and 1.
  gmEcosystemManager::BuildShadowPalette(palette, 1.0f, 0.5f, 0.0f);
  const struct {
    int entry;
    std::uint32_t alpha, red, green;
  } cases[] = {{0, 0, 127, 63}, {1, 0, 127, 63}, {128, 127, 127, 63}, {199, 198, 127, 63},
               {200, 199, 127, 63}, {228, 227, 63, 31}, {255, 254, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::uint32_t e = palette[c.entry];
    EXPECT_EQ(e >> 24, c.alpha);
    EXPECT_EQ(e >> 16 & 0xFF, c.red);
    EXPECT_EQ(e >> 8 & 0xFF, c.green);
    EXPECT_EQ(e & 0xFF, 0u);
  }
}

TEST(EcoShadows, TheDiscCentreMovesInWholeTexelsTowardsZeroInXAndYOnly) {
  // A texel is 2 x 150 / 256 = 1.171875 units. 1.0 is under one texel and becomes 0, and 2.5 is
  // 2.13 texels and becomes 2. The negative inputs tell cutting towards zero from rounding down:
  // -1.5 texels must give -1, not -2.
  const struct {
    mlVector3D in, out;
  } cases[] = {
      {{1.0f, -1.0f, 7.5f}, {0.0f, 0.0f, 7.5f}},
      {{1.5f * 300.0f / 256.0f, -1.5f * 300.0f / 256.0f, 0.0f}, {300.0f / 256.0f, -300.0f / 256.0f, 0.0f}},
      {{2.5f, -2.5f, 0.0f}, {2.0f * 300.0f / 256.0f, -2.0f * 300.0f / 256.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.x);
    const mlVector3D snapped = gmEcosystemManager::SnapToTexels(c.in, 150.0f, 256);
    EXPECT_FLOAT_EQ(snapped.x, c.out.x);
    EXPECT_FLOAT_EQ(snapped.y, c.out.y);
    EXPECT_EQ(snapped.z, c.out.z);
  }
}

TEST(EcoShadows, ATreesIntensityIsFullAtTheCameraAndGoneAtTwiceTheRadius) {
  gmEcoSpriteShadowVisitor::s_maxAlpha = 255.0f;
  // The visitor's statics are set by hand here, as no manager runs: the inverse of (2 x 150)
  // squared, so the intensity reaches zero at 300.
  gmEcoSpriteShadowVisitor::s_invAlphaRange = 1.0f / (4.0f * 150.0f * 150.0f);
  const struct {
    float distance;
    std::uint32_t green;
  } cases[] = {{0.0f, 255}, {150.0f, 191}, {299.0f, 1}, {300.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    // Colour takes the squared distance, and the intensity is 255 x (1 - d² / 90000). At 150 that
    // is 255 x 0.75 = 191.25, cut to 191; at 299 it is about 1.7, cut to 1. Only green carries it,
    // with alpha full and red and blue zero.
    const std::uint32_t colour = gmEcoSpriteShadowVisitor::Colour(c.distance * c.distance);
    EXPECT_EQ(colour >> 24, 0xFFu);
    EXPECT_EQ(colour >> 8 & 0xFF, c.green);
    EXPECT_EQ(colour & 0x00FF00FFu, 0u);
  }
  // The range is static and outlives the test, so this disc's value is not left for later ones.
  gmEcoSpriteShadowVisitor::s_invAlphaRange = 1.0f;
}

TEST_F(EcosystemManager, WithoutShadowsNoSurfaceIsMadeAndTheShadowCallsDoNothing) {
  tsRecordingDevice device;
  ASSERT_TRUE(gmEcosystemManager_Startup());
  gmEcosystemManager* manager = gmEcosystemManager::s_instance;
  ASSERT_FALSE(manager->ShadowsEnabled());
  // Both calls must return without a surface, sphere or state block to work on.
  manager->UpdateShadowProjection();
  manager->RenderShadowTexture();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(manager->GetShadowSurface(i), nullptr);
    EXPECT_EQ(manager->GetShadowTextureOf(i), nullptr);
  }
  EXPECT_EQ(manager->GetShadowSphere().GetRadius(), 0.0f);
  EXPECT_EQ(manager->GetShadowRenderStateBlock(), nullptr);
  EXPECT_EQ(manager->GetShadowTexture(), nullptr);
}

// The configuration's two entries, with the shadows on and off: off, no resources are made and the shadow
// calls leave everything as it was, while the primary fade still moves the near distances both ways.
TEST_F(EcosystemManager, TheConfigurationTurnsTheShadowsOnOrOffAndTheFadeWorksEitherWay) {
  const struct {
    const char* enabled;
    bool on;
  } cases[] = {{"true", true}, {"false", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.enabled);
    tsRecordingDevice device;
    // The configuration is read through the dictionaries and the manager reads the configuration,
    // so they start in this order and shut down in reverse at the end of each pass.
    dbDictionaryManager::Startup(true);
    tsTempDataRoot root;
    ts::GameConfigChanges changes;
    changes.values["enableEcoSystemShadow"] = c.enabled;
    changes.values["worldShadowsFadeLevel"] = "0.25";
    root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false, changes));
    utGameConfig::Startup("/configs/0_defs.tmd");
    // Set again for each pass, before the start-up saves them as the fade's targets.
    g_promotionAlphaDistance.instanceNear0 = 4.0f;
    g_promotionAlphaDistance.instanceNear1 = 8.0f;
    ASSERT_TRUE(gmEcosystemManager_Startup());
    gmEcosystemManager* manager = gmEcosystemManager::s_instance;
    EXPECT_EQ(manager->ShadowsEnabled(), c.on);
    // The fade level is read from the configuration even with the shadows off.
    EXPECT_EQ(manager->GetShadowFadeLevel(), 0.25f);
    manager->UpdateShadowProjection();
    manager->RenderShadowTexture();
    // The radius and the sphere are set up only with the shadows on; the surfaces come with the level's
    // textures, so none exist yet either way.
    EXPECT_EQ(manager->GetShadowRadius(), c.on ? 150.0f : 0.0f);
    EXPECT_EQ(manager->GetShadowSphere().GetRadius(), c.on ? 150.0f : 0.0f);
    if (c.on) {
      // The camera at the origin looking along +X: 140 ahead, snapped down to 119 whole texels.
      EXPECT_FLOAT_EQ(manager->GetShadowSphere().GetCentre().x, 119.0f * 300.0f / 256.0f);
      EXPECT_EQ(manager->GetShadowSphere().GetCentre().y, 0.0f);
    }
    EXPECT_EQ(std::string(manager->GetShadowSubScene().GetName()) == "Shadow sub scene", c.on);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(manager->GetShadowSurface(i), nullptr);
    manager->DisablePrimaryFade();
    manager->UpdatePrimaryFade();
    EXPECT_FLOAT_EQ(g_promotionAlphaDistance.instanceNear0, 3.6f);
    EXPECT_FLOAT_EQ(g_promotionAlphaDistance.instanceNear1, 7.2f);
    manager->EnablePrimaryFade();
    manager->UpdatePrimaryFade();
    // Enabling in mid-fade starts from zero again, so one step gives a tenth of 4 and 8, not a
    // step up from 3.6 and 7.2.
    EXPECT_FLOAT_EQ(g_promotionAlphaDistance.instanceNear0, 0.4f);
    EXPECT_FLOAT_EQ(g_promotionAlphaDistance.instanceNear1, 0.8f);
    gmEcosystemManager_Shutdown();
    utGameConfig::Shutdown();
    dbDictionaryManager::Shutdown();
  }
}

// A forest level whose collection file is missing starts with an empty forest under its container; a
// configuration that does not load fails the start-up and leaves no manager.
TEST_F(EcosystemManager, AForestLevelWithoutItsCollectionFileStartsEmptyAndOneWithoutItsConfigurationFails) {
  const struct {
    const char* what;
    bool configuration;
  } cases[] = {{"configuration, no collection file", true}, {"no configuration", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tsRecordingDevice device;
    dbDictionaryManager::Startup(true);
    tsTempDataRoot root;
    root.Write("ENVIRONMENT.TMD", ts::SampleDataFile("environment.tmd"));
    // The level's own database overrides just this one switch; the other values come from the
    // definitions it includes.
    root.Write("LEVELS/TEST/ENVIRONMENT.TDB",
               ts::DatabaseText({"environment.tmd"}, {{"Misc", {{"HasEcoSystem", "true"}}}}));
    if (c.configuration) {
      root.Write("ecoObjectType.tmd", ts::SampleDataFile("ecoObjectType.tmd"));
      // The current episode's folder (the first one's without a game under way).
      const std::string directory = gmEcosystemManager::EcosystemDirectory().c_str();
      // The directory starts with a slash, which is dropped because the temporary root takes
      // relative paths. It also ends with a separator, so the file name follows directly.
      root.Write(directory.substr(1) + "EcoSystemConfig.tdb", ts::DatabaseText({"/ecoObjectType.tmd"}, {}));
    }
    // The level's state has to be loaded before the manager starts, since HasEcoSystem decides
    // whether a forest is set up.
    ASSERT_TRUE(gmVisualEnvironmentState::s_instance->LoadState("Levels\\Test\\"));
    ASSERT_TRUE(gmVisualEnvironmentState::s_instance->HasEcoSystem());
    EXPECT_EQ(gmEcosystemManager_Startup(), c.configuration);
    gmEcosystemManager* manager = gmEcosystemManager::s_instance;
    if (c.configuration) {
      ASSERT_NE(manager, nullptr);
      ecoCollection* collection = manager->GetCollection();
      ASSERT_NE(collection, nullptr);
      EXPECT_EQ(manager->GetEcosystemMode(), 1) << "a forest: the collection keeps its quadtree";
      ASSERT_NE(manager->GetContainer(), nullptr);
      EXPECT_EQ(collection->GetParent(), manager->GetContainer());
      EXPECT_EQ(manager->GetContainer()->GetFlags() & 0x2u, 0x2u);
      EXPECT_EQ(collection->GetDisplayListIndex(), gmEcosystemManager::c_ecosystemDisplayList);
      // Nothing planted: a query over the whole level meets no tree.
      struct Counter : ecoVisitor {
        bool Visit(const mlVector3D&, int, float) override {
          ++visits;
          return true;
        }
        int visits = 0;
      } counter;
      // The radius of a million units makes the sphere cover the whole level, so a count of zero
      // means an empty quadtree and not a missed area.
      collection->Query(&counter, mlxSphere(mlVector3D(0.0f, 0.0f, 0.0f), 1.0e6f));
      EXPECT_EQ(counter.visits, 0);
      EXPECT_NE(manager->GetGrassRenderer(), nullptr) << "the grass shader is on by default";
    } else {
      EXPECT_EQ(manager, nullptr);
      EXPECT_EQ(gmStaticSceneSplatSources::GetEcosystem(), nullptr);
    }
    // Also called after the failed start-up, where there is no manager left to shut down.
    gmEcosystemManager_Shutdown();
    dbDictionaryManager::Shutdown();
    // The environment state lives for the whole test, so the forest switch is cleared before the
    // next case loads its own.
    gmVisualEnvironmentState::s_instance->SetDefaults();
  }
}

}  // namespace gmEcosystemManagerTest
