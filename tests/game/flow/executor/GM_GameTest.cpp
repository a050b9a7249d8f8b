// The game executor without a render device or sound driver: its start-up and shutdown phases in their
// order, the loading screen, the frame's pause latch, exit fade, demo limits and hub, and the services other
// parts call on it. What it calls of services that are not built yet is read from the call record.
#include "game/flow/executor/GM_Game.h"

#include "files/data/DB_DictionaryManager.h"
#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "foundation/maths/UT_Noise.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_ScratchPad.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/flow/level/GM_DemoDiscSegmentManager.h"
#include "game/flow/executor/GM_DependancyManager.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/input/GM_InputPortData.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/flow/level/GM_LoadingBar.h"
#include "game/flow/level/GM_UberZipCommonManager.h"
#include "game/effects/GM_WarpTransitionEffect.h"
#include "game/effects/GM_DetailTextureManager.h"
#include "game/effects/GM_LetterboxBars.h"
#include "game/effects/GM_BlockSceneUpdate.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "game/effects/GM_ScreenFader.h"
#include "game/environment/GM_EcosystemManager.h"
#include "game/environment/weather/GM_FullScreenEffectsManager.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "graphics/device/GX_Shader.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/ui/ingame/GM_UIInGame.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "game/ui/ingame/GM_ScreenInGPause.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/scenes/GM_SubScene.h"
#include "game/render/lighting/GM_Sun.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/render/scenes/GM_UncullableNodeNoTransform.h"
#include "game/ui/frontend/GM_UIPopUpOverlay.h"
#include "game/ui/frontend/GM_UISystem.h"
#include "game/ui/framework/FE_Screen.h"
#include "game/ui/framework/FE_System.h"
#include "sound/game/GM_MusicManager.h"
#include "files/PK_Directory.h"
#include "platform/ee/EE_Memory.h"
#include "platform/host/HOST_Options.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "game/flow/UT_GameConfig.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "graphics/device/GX_SimulationFrameCounter.h"
#include "graphics/scene/GX_System.h"
#include "sound/game/GM_EngineSoundDatabase.h"
#include "sound/game/GM_Event.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tests/support/TS_StripScene.h"
#include "tests/support/TS_GameCommandPad.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_SampleUI.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_VehicleFiles.h"
#include "tests/support/TS_ZipWriter.h"
#include "tools/animation/TL_AnimConfig.h"

#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "game/actors/pools/GM_ActorPoolBase.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/flow/executor/GM_DependancyManager.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "graphics/device/GX_PS2FrameRateControl.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "graphics/scene/GX_MeshSurface.h"

#include "tests/support/TS_WeatherFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

struct GameTestShell {
  static inline bool quit = false;
  static bool Quit() { return quit; }
};

// The seed word the noise table draws from, as the shell's random source would lend it.
std::uint32_t g_noiseSeedWord = 1234;

class GameExecutor : public ::testing::Test {
 protected:
  void SetUp() override {
    ts::WriteWeatherFiles(root);
    // The level's start-up refills the noise table from the shell's generator into a scratchpad block.
    m_savedScratchPad = qorScratchPad::s_alloc;
    static void* const region = platform::ee::AllocateLow(qorScratchPad::kPoolBytes);
    static qorMemoryAllocator* const pool = qorMemoryAllocator::CreateInstance(region, qorScratchPad::kPoolBytes);
    if (qorScratchPad::s_alloc == nullptr) qorScratchPad::s_alloc = pool;
    utNoise::SetSeedSource([] { return &g_noiseSeedWord; });
    // The graphics library reads the walker's scene.
    m_library.emplace();
    GameTestShell::quit = false;
    gmExecutor::SetShell({nullptr, &GameTestShell::Quit, nullptr});
    for (const char* name : {"workshopData.txt", "trackPhysicsData.txt", "valcor.txt", "brisko.txt", "medrix.txt"})
      root.Write(std::string("physics/") + name, ts::SamplePhysicsFile(name));
    root.Write("Levels/Sample/Collision/CollisionScene.CollisionScene", ts::SampleCollisionSceneFile());
    // The level's geometry, episode 7's and the others': one empty node (a level without it does not start).
    gxSceneNode geometry;
    geometry.SetName("StaticScene");
    root.Write("Levels/Sample/Geometry/geometry.graph.gbin", ts::WriteNode(geometry, true));
    root.Write("Levels/Sample/Geometry/Geometry.gbin", ts::WriteNode(geometry, true));
    dbDictionaryManager::Startup(true);
    ts::WriteSampleMetaGame(root);
    ts::WriteSampleUI(root);
    // The level's animation data and the walker it names, of which player 0's creature is made.
    root.Write("Levels/Sample/AnimConfig.gtxt",
               tl::ConvertAnimConfig(ts::SampleDataFile("Levels/Sample/AnimConfig.txt"), false));
    // The executor runs without a render device: the walker's joints are plain nodes.
    root.Write("animation/Walker.zip",
               ts::ZipWriter().Add("Walker.gbin", ts::SampleFigure("Walker").WriteWithoutMeshes(true)).Build());
    // The player's robots, their sidekicks and their rules, loaded for the episode's character.
    for (const char* robot : {"Valcor", "Brisko", "Medrix", "Tinderlet", "Zapkin", "Gantrix"}) {
      const std::string figure = ts::SampleFigure(robot).WriteWithoutMeshes(true);
      root.Write(std::string("animation/morphons/game/") + robot + ".zip",
                 ts::ZipWriter().Add(std::string(robot) + ".gbin", figure).Build());
    }
    root.Write("animation/MorphonIK.zip",
               ts::ZipWriter().Add("MorphonIK.gbin", ts::SampleFigure("MorphonIK").WriteWithoutMeshes(true)).Build());
    // The weapons' tuning, from which the companions' weapon managers are built.
    root.Write("WeaponAttribute.tmd", ts::SampleDataFile("WeaponAttribute.tmd"));
    root.Write("WeaponAttribute.tdb", ts::SampleDataFile("WeaponAttribute.tdb"));
    gmMetaGame::Startup();
    gmGame::SetElapsedTimePlaying(0.0f);
    gmCallRecord::SetRecord(&calls);
  }
  void TearDown() override {
    SetRandomSeedWord(nullptr);
    utNoise::Shutdown();
    utNoise::SetSeedSource(nullptr);
    qorScratchPad::s_alloc = m_savedScratchPad;
    gmCallRecord::SetRecord(nullptr);
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
    gmEngineSoundDatabase::Shutdown();
    gmMetaGame::Shutdown();
    dbDictionaryManager::Shutdown();
    gmExecutor::SetShell({});
    gmMetaGame::SetGameMode(0);
    gmGame::SetPreGame({});
    gmDemoDiscSegmentManager::Shutdown();
    m_library.reset();
  }

  // The sample configuration with `changes`.
  void Configure(const ts::GameConfigChanges& changes = {}) {
    root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false, changes));
    utGameConfig::Startup("/configs/0_defs.tmd");
  }

  std::vector<std::string> Phases(const char* prefix) const {
    std::vector<std::string> phases;
    const std::string start = prefix;
    for (const std::string& call : calls)
      if (call.rfind(start, 0) == 0) phases.push_back(call.substr(start.size()));
    return phases;
  }
  long Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }
  bool Has(const std::string& call) const { return Count(call) > 0; }

  // The calls of one update.
  std::vector<std::string> Frame(gmGame& game) {
    calls.clear();
    game.Update();
    return calls;
  }

  std::optional<ts::GraphicsLibrary> m_library;
  tsTempDataRoot root;
  std::vector<std::string> calls;
  qorMemoryAllocator* m_savedScratchPad = nullptr;
};

bool Called(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Whether any vibration slot of the input's port is still running.
bool AnySlotVibrates(gmInputManager& input) {
  const gmInputVibration* slots = input.GetPortData().m_vibration;
  for (int i = 0; slots != nullptr && i < gmInputPortData::c_vibrationSlots; ++i)
    if (slots[i].strength > 0.0f) return true;
  return false;
}

TEST_F(GameExecutor, StartupAndShutdownRunTheirPhasesInOrder) {
  Configure();
  gmGame game;
  game.Startup();
  const std::vector<std::string> construction = {
      "Construction Begun",
      "Loading bar",
      "Sound system in-game components",
      "Dependancy manager",
      "gxxEffectManager",
      "Creating scene/viewport/camera/display",
      "Startup scene tree Manager...",
      "Startup shadow manager...",
      "Startup ecosystem manager...",
      "Startup Particle Pipeline Manager...",
      "Startup view manager...",
      "Startup Collision Manager...",
      "Startup Effects management phase one...",
      "Startup RE Car Physics Manager...",
      "Startup Weapons...",
      "Resolving level dependancies...",
      "Startup Level Manager...",
      "Startup animation manager/animation events",
      "Resolving actor dependancies...",
      "Startup birdies ...",
      "Resolving gizmite pickup weapon depenancies...",
      "Startup Effects management : Phase 2",
      "Startup Surface Impacts...",
      "Startup DDFX : Phase 2",
      "User Interface.",
      "Construction Complete",
  };
  EXPECT_EQ(Phases("phase "), construction);
  EXPECT_TRUE(game.IsStarted());
  EXPECT_EQ(game.GetExitState(), gmExecutor::State_Finished);
  EXPECT_FALSE(gmGame::IsWarpGateTransitionRunning()) << "the loading screen ends once the UI exists";
  EXPECT_NE(gmPlayerManager::GetPlayerCreature(0), nullptr);
  ASSERT_NE(gmScreenFader::GetInstance(), nullptr);
  EXPECT_EQ(gmScreenFader::GetInstance()->GetFadeLevel(), 1.0f);
  EXPECT_EQ(gmScreenFader::GetInstance()->GetFadeTarget(), 0.0f);
  EXPECT_FLOAT_EQ(gmScreenFader::GetInstance()->GetFadeDuration(), 0.5f);
  EXPECT_TRUE(gmScreenFader::GetInstance()->IsActive());
  ASSERT_NE(gmLetterboxBars::GetInstance(), nullptr);
  EXPECT_FALSE(gmLetterboxBars::GetInstance()->IsActive());
  EXPECT_EQ(gmLetterboxBars::GetInstance()->GetTopEdge(), 0.0f);
  // The sample level reserves the sidekick's gun alone and builds the level's groups (7, no boss) and the
  // players' group.
  ASSERT_NE(gmDependancyManager::s_instance, nullptr);
  ASSERT_NE(gmWeaponSystem2::s_instance, nullptr);
  EXPECT_EQ(gmWeaponSystem2::s_instance->GetWeaponCount(gmWeaponTypes::WeaponType_MachineGun1S), 1);
  EXPECT_EQ(gmWeaponSystem2::s_instance->GetCreatedGroups(), 7);
  EXPECT_EQ(gmWeaponSystem2::s_instance->GetCreateCalls(), 2);
  // The managers that live as long as the level.
  EXPECT_NE(gmDetailTextureManager::s_instance, nullptr);
  EXPECT_NE(gmEcosystemManager::s_instance, nullptr);
  // The particle pipeline manager's node is in the scene tree's effects partition.
  ASSERT_NE(gmParticlePipelineManager::GetInstance(), nullptr);
  ASSERT_NE(gmSceneTreeManager::GetInstance(), nullptr);
  EXPECT_NE(gmParticlePipelineManager::GetInstance()->GetNode()->GetScene(), nullptr);
  EXPECT_EQ(gmParticlePipelineManager::GetInstance()->GetNode()->GetScene(),
            gmSceneTreeManager::GetInstance()->GetPartition(gmParticlePipelineManager::c_managedNodeType)->GetScene());
  ASSERT_NE(game.GetShaderContextSource(), nullptr);
  const int* counter = static_cast<const int*>(game.GetShaderContextSource()->GetDataPointer());
  game.Update();
  EXPECT_EQ(*counter, 1) << "the shaders see the simulation frame counter";

  calls.clear();
  game.Shutdown();
  const std::vector<std::string> destruction = {
      "Destruction Begun",
      "User Interface.",
      "Destroying Level Manager...",
      "Destroying Animation Manager",
      "Destroying Weapon System...",
      "Destroying Surface Impacts...",
      "Destroying Effects / managers",
      "Destroying RE Car Physics Manager...",
      "Destroying collision Manager...",
      "Destroying Scene Tree Manager",
      "Destroying shadow and ecosystem managers",
      "Destroying camera/display/viewport/scene",
      "Destroying view manager..",
      "Destroying Dependancy manager",
      "Destroying Sound system in-game components",
      "Destroying Event system",
      "Destruction Complete",
  };
  EXPECT_EQ(Phases("destruction phase "), destruction);
  EXPECT_FALSE(game.IsStarted());
  EXPECT_FALSE(gmGame::IsWarpGateTransitionRunning());
  EXPECT_EQ(gmPlayerManager::GetPlayerCreature(0), nullptr);
  EXPECT_FALSE(gmEventSystem::IsStarted());
  EXPECT_EQ(gmDependancyManager::s_instance, nullptr);
  EXPECT_EQ(gmWeaponSystem2::s_instance, nullptr);
  EXPECT_EQ(gmDetailTextureManager::s_instance, nullptr);
  EXPECT_EQ(gmEcosystemManager::s_instance, nullptr);
  EXPECT_EQ(gmParticlePipelineManager::GetInstance(), nullptr);
  EXPECT_EQ(game.GetShaderContextSource(), nullptr);
  EXPECT_EQ(gmDisplayListMemoryManager::GetInstance(), nullptr);
}

TEST_F(GameExecutor, TheLoadingScreenIsTheWarpTunnelOrTheBarAndStartsOnce) {
  for (const bool warp : {true, false}) {
    SCOPED_TRACE(warp);
    ts::GameConfigChanges changes;
    changes.values["warpGateTransition"] = warp ? "true" : "false";
    Configure(changes);
    for (int start = 0; start < 2; ++start) {
      gmGame::StartWarpGateTransition();
      EXPECT_TRUE(gmGame::IsWarpGateTransitionRunning());
      // The bar borrows nothing (the tunnel borrows the DMA buffers of a running device, which this run lacks).
      EXPECT_FALSE(uberZipCommonManager::IsBorrowed());
      // This disc lacks the tunnel's program files: the tunnel stays uninitialised and shows nothing.
      EXPECT_FALSE(gmWarpTransitionEffect::IsInitialized());
      EXPECT_FALSE(gmWarpTransitionEffect::IsStarted());
      EXPECT_EQ(gmLoadingBar::IsShowing(), !warp);
      if (!warp) {
        EXPECT_EQ(gmLoadingBar::GetSection(), 1);
      }
    }
    for (int stop = 0; stop < 2; ++stop) {
      gmGame::StopWarpGateTransition();
      EXPECT_FALSE(gmGame::IsWarpGateTransitionRunning());
      EXPECT_FALSE(uberZipCommonManager::IsBorrowed());
      EXPECT_FALSE(gmWarpTransitionEffect::IsStarted());
      EXPECT_FALSE(gmLoadingBar::IsShowing());
    }
    utGameConfig::Shutdown();
    dbDictionaryManager::FlushUnusedDictionaries(true);
  }
}

// The shared generator's seed word, as the shell's random source lends it.
std::uint32_t g_seedWord = 0;

// Start-up seeds the shared generator from "randomSeed" before the level loads; without a generator it
// goes on all the same.
TEST_F(GameExecutor, StartupSeedsTheSharedGeneratorFromTheConfiguration) {
  struct Case {
    const char* configured;
    std::uint32_t seed;
  };
  for (const Case c : {Case{"0", 1234u}, Case{"7", 7u}, Case{"1234", 1234u}, Case{"2000000000", 2000000000u}}) {
    SCOPED_TRACE(c.configured);
    ts::GameConfigChanges changes;
    changes.values["randomSeed"] = c.configured;
    Configure(changes);
    SetRandomSeedWord([] {
      gmCallRecord::Note("seed word");
      return &g_seedWord;
    });
    g_seedWord = 99;
    calls.clear();
    {
      gmGame game;
      game.Startup();
      EXPECT_EQ(g_seedWord, c.seed);
      const auto seeded = std::find(calls.begin(), calls.end(), "seed word");
      const auto loading = std::find(calls.begin(), calls.end(), "phase Loading bar");
      ASSERT_NE(seeded, calls.end());
      EXPECT_LT(seeded, loading) << "seeded before the level loads";
      game.Shutdown();
    }
    SetRandomSeedWord(nullptr);
    g_seedWord = 99;
    {
      gmGame game;
      game.Startup();
      EXPECT_EQ(g_seedWord, 99u) << "no generator to seed";
      game.Shutdown();
    }
    utGameConfig::Shutdown();
    dbDictionaryManager::FlushUnusedDictionaries(true);
  }
}

// The level's start fills the noise table from the one shared generator once the level's seed is in it: the
// table is the run of draws that follows the seed, and the word goes on from its end for every later draw of the
// level. The level's end drops the table and gives its scratchpad bytes back; the next start fills it again.
TEST_F(GameExecutor, TheLevelsStartFillsTheNoiseTableFromTheSeededGeneratorAndItsEndDropsIt) {
  static std::uint32_t shared = 0;
  SetRandomSeedWord([] { return &shared; });
  utNoise::SetSeedSource([] { return &shared; });
  const unsigned freeBefore = qorScratchPad::s_alloc->GetFreeBytes();
  for (const std::uint32_t seed : {7u, 2000000000u}) {
    SCOPED_TRACE(seed);
    ts::GameConfigChanges changes;
    changes.values["randomSeed"] = std::to_string(seed);
    Configure(changes);
    shared = 99;
    gmGame game;
    game.Startup();
    ASSERT_TRUE(utNoise::m_initialised);
    EXPECT_NE(utNoise::m_scratchPad, nullptr);
    EXPECT_LT(qorScratchPad::s_alloc->GetFreeBytes(), freeBefore);
    std::uint32_t word = seed;
    for (int i = 0; i < utNoise::kTableSize; ++i) {
      const float expected =
          -1.0f + mlRandomGeneratorRange::s_reciprocalMax * static_cast<float>(2u * mlRandomGeneratorRange::Step(word));
      ASSERT_EQ(utNoise::m_noiseTable[i], expected) << i;
    }
    // Whatever the level draws after the table starts from the table's last word.
    std::uint32_t after = word;
    int draws = 0;
    while (after != shared && draws < 100000) {
      mlRandomGeneratorRange::Step(after);
      ++draws;
    }
    EXPECT_EQ(after, shared) << "the level's later draws follow the table's";
    game.Shutdown();
    EXPECT_FALSE(utNoise::m_initialised);
    EXPECT_EQ(utNoise::m_scratchPad, nullptr);
    EXPECT_EQ(qorScratchPad::s_alloc->GetFreeBytes(), freeBefore);
    utGameConfig::Shutdown();
    dbDictionaryManager::FlushUnusedDictionaries(true);
  }
}

TEST_F(GameExecutor, ALoadingScreenStartedBeforeTheGameIsTakenOverAndStopped) {
  Configure();
  gmGame::StartWarpGateTransition();
  gmGame game;
  game.Startup();
  EXPECT_FALSE(gmGame::IsWarpGateTransitionRunning());
  EXPECT_FALSE(uberZipCommonManager::IsBorrowed()) << "the DMA buffers went back with the screen";
  EXPECT_FALSE(gmWarpTransitionEffect::IsStarted());
  game.Shutdown();
}

TEST_F(GameExecutor, DisplayListMemoryIsLargerInEpisode7) {
  // Episodes the sample meta game has records of (the others have no level to load).
  for (const int episode : {0, 2, 7}) {
    SCOPED_TRACE(episode);
    calls.clear();
    gmMetaGame::GetEpisodeData()->SetEpisode(episode);
    gmGame game;
    game.Startup();
    // 512,000 bytes or 307,200 in blocks of 4,076 payload bytes.
    ASSERT_NE(gmDisplayListMemoryManager::GetInstance(), nullptr);
    EXPECT_EQ(gmDisplayListMemoryManager::GetInstance()->GetBlockCount(), episode == 7 ? 125 : 75);
    game.Shutdown();
  }
}

TEST_F(GameExecutor, ASunlessEnvironmentMakesNoSunOrFlare) {
  for (const char* name : {"environment.tmd", "Levels/Sample/environment.tmd"})
    root.Write(name, ts::SampleDataFile("environment.tmd"));
  for (const bool sun : {true, false}) {
    SCOPED_TRACE(sun);
    calls.clear();
    // The level's environment: the sun drawn or not, planetary gravity the other way.
    root.Write("Levels/Sample/environment.tdb",
               std::string("3507\n~IncludedFiles\n{\n\t\"environment.tmd\"\n}\n~FileDictionary\n{\n\t~Weather\n\t{\n"
                           "\t\t\"DrawSun\"\n\t}\n\t~Misc\n\t{\n\t\t\"HasPlanetaryGravity\"\n\t}\n}\n~Instances\n{\n"
                           "\t~Weather\n\t{\n\t\tObjectId:       1\n\t\tNotDefault ") +
                   (sun ? "true" : "false") + "\n\t}\n\t~Misc\n\t{\n\t\tObjectId:       2\n\t\tNotDefault " +
                   (sun ? "false" : "true") + "\n\t}\n}\n");
    gmGame game;
    game.Startup();
    EXPECT_EQ(gmSun::s_instance != nullptr, sun);
    gmTextureArchive* textures = gmTextureArchive::GetInstance();
    ASSERT_NE(textures, nullptr);
    // The sun's and the flare's textures are effect textures, made while the class for new textures is 1.
    int sunTextures = 0;
    for (const gmTextureArchive::gmTextureDescription& description : textures->GetDescriptions()) {
      std::string name = description.texture->GetName().c_str();
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
      if (name.find("SUN_") == std::string::npos) continue;
      ++sunTextures;
      EXPECT_EQ(name.rfind("FX_", 0), 0u) << name;
      EXPECT_EQ(description.textureClass, gmTextureArchive::FX) << name;
    }
    EXPECT_EQ(sunTextures, sun ? 4 : 0) << "the glow, the spike and the flare's two";
    EXPECT_NE(textures->GetClassForNewTextures(), gmTextureArchive::FX) << "the class is put back";
    // Planetary gravity comes from the environment too.
    EXPECT_EQ(game.GetUpVector(mlVector3D(2.0f, 0.0f, 0.0f)).x, sun ? 0.0f : 1.0f);
    game.Shutdown();
  }
}

// The level's glare: switched on as the configuration says, from the effect's own settings whatever the front
// end left in force (its polar glare with feedback 0.788 washed most of the level white); and, in a level
// without trees, pointed each frame at the sun as view 0's camera sees it.
TEST_F(GameExecutor, TheLevelsGlareStartsFromTheEffectsDefaultsAndFollowsTheSun) {
  using namespace gxRenderSurfaceBlurEffects;
  for (const bool glare : {true, false}) {
    SCOPED_TRACE(glare);
    // On: the switch turned on in the sample configuration; off: no configuration at all.
    if (glare) {
      ts::GameConfigChanges changes;
      changes.values = {{"sunGlareEffectsEnabled", "true"}};
      Configure(changes);
    }
    g_enableBlurEffects = !glare;
    g_blurCoordinateSystem = 1;
    g_feedbackEffectWeight = 0.788f;
    g_backgroundSceneBrightness = 0.998f;
    g_automaticTreeEffectWeighting = false;
    g_automaticTreeEffectDirectionLighting = false;
    gmGame game;
    game.Startup();
    EXPECT_EQ(g_enableBlurEffects, glare);
    EXPECT_EQ(g_blurCoordinateSystem, 2);
    EXPECT_FLOAT_EQ(g_feedbackEffectWeight, 1.4f);
    EXPECT_FLOAT_EQ(g_backgroundSceneBrightness, 1.0f);
    EXPECT_TRUE(g_automaticTreeEffectWeighting);
    EXPECT_TRUE(g_automaticTreeEffectDirectionLighting);
    for (float& axis : g_gmSunDirectionCameraSpace) axis = 0.0f;
    game.Update();
    const float* sun = g_gmSunDirectionCameraSpace;
    EXPECT_NEAR(sun[0] * sun[0] + sun[1] * sun[1] + sun[2] * sun[2], 1.0f, 1e-4f) << "a direction was published";
    game.Shutdown();
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
  }
  g_enableBlurEffects = false;
}

// A sub-scene that logs its update on the device, and a node of the level's tree that logs its cull there:
// each view culls the tree as it draws.
class LoggedSubScene : public gmSubScene {
 public:
  LoggedSubScene(tsRecordingDevice& device, const char* name) : m_device(device), m_name(name) {
    SetSurfaceDisabled(true);
  }
  void PreUpdateRenderSurface() override { m_device.RecordCall("sub-scene " + m_name); }

 private:
  tsRecordingDevice& m_device;
  std::string m_name;
};

class LoggedNode : public gmUncullableNodeNoTransform {
 public:
  explicit LoggedNode(tsRecordingDevice*& device) : m_device(device) { SetFlags(GetFlags() | c_drawFlag); }
  void Cull() override {
    if (m_device != nullptr) m_device->RecordCall("view culls");
    gmUncullableNodeNoTransform::Cull();
  }

 private:
  tsRecordingDevice*& m_device;
};

std::vector<std::string> SubScenesAndViews(const tsRecordingDevice& device) {
  std::vector<std::string> log;
  for (const std::string& call : device.Calls())
    if (call.rfind("sub-scene ", 0) == 0 || call == "view culls") log.push_back(call);
  return log;
}

TEST_F(GameExecutor, TheRenderUpdatesTheSubScenesBeforeTheViews) {
  Configure();
  gmGame game;
  game.Startup();
  tsRecordingDevice* logging = nullptr;
  game.GetSceneTreeManager()->AttachNode(new LoggedNode(logging), gmManagedNodeType_Effects);
  {
    tsRecordingDevice device;
    logging = &device;
    LoggedSubScene first(device, "first"), second(device, "second"), third(device, "third");
    game.AddSubScene(&first);
    game.AddSubScene(&second);
    game.AddSubScene(&first);  // held once
    game.Render();
    EXPECT_EQ(SubScenesAndViews(device),
              (std::vector<std::string>{"sub-scene first", "sub-scene second", "view culls"}));
    // A removed sub-scene is no longer drawn; its slot takes the next one.
    game.RemoveSubScene(&first);
    game.AddSubScene(&third);
    device.ClearCalls();
    game.Render();
    EXPECT_EQ(SubScenesAndViews(device),
              (std::vector<std::string>{"sub-scene third", "sub-scene second", "view culls"}));
    game.RemoveSubScene(&second);
    game.RemoveSubScene(&third);
    device.ClearCalls();
    game.Render();
    EXPECT_EQ(SubScenesAndViews(device), (std::vector<std::string>{"view culls"}));
    logging = nullptr;
  }
  game.Shutdown();
}

TEST(GameExecutorDeathTest, AFifthSubSceneIsFatal) {
  EXPECT_EXIT(
      {
        gmGame game;
        gmSubScene scenes[5];
        for (gmSubScene& scene : scenes) game.AddSubScene(&scene);
      },
      ::testing::ExitedWithCode(1), "four sub-scenes");
}

TEST_F(GameExecutor, APauseAskedInAFrameActsInTheNext) {
  gmGame game;
  game.Startup();
  game.Update();
  EXPECT_EQ(game.GetSimulationFrameCounter(), 1);
  EXPECT_EQ(g_gmHackSimulationFrameCounter, 1);
  // The movie pause: the in-game UI ends a menu pause by itself while no menu is up.
  EXPECT_TRUE(game.Pause(gmGame::PauseState_Movie));
  EXPECT_FALSE(game.Pause(gmGame::PauseState_InGameScreen)) << "a change is pending";
  EXPECT_FALSE(game.UnPause(gmGame::PauseState_Movie)) << "a change is pending";
  EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_None);

  const float fadeBefore = gmScreenFader::GetInstance()->GetFadeLevel();
  const int ticksBefore = gmGameTime::s_instance->GetTickCount();
  gmLensFilter* filter = gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_debugFilter);
  ASSERT_NE(filter, nullptr) << "the level's start made the full-screen effects";
  filter->SetLevel(1.0f, 1.0f);
  const float filterBefore = filter->GetLevel();
  const std::vector<std::string> paused = Frame(game);
  EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_Movie);
  EXPECT_EQ(game.GetSimulationFrameCounter(), 1) << "the counter holds while paused";
  EXPECT_EQ(g_gmHackSimulationFrameCounter, 1);
  EXPECT_EQ(gmGameTime::s_instance->GetTickCount(), ticksBefore) << "the game clock holds while paused";
  EXPECT_NE(filter->GetLevel(), filterBefore) << "the full-screen effects still move on";
  filter->SetLevel(0.0f, 0.0f);
  EXPECT_LT(gmScreenFader::GetInstance()->GetFadeLevel(), fadeBefore) << "the fader still fades";
  EXPECT_FALSE(game.Pause(gmGame::PauseState_InGameScreen)) << "a pause is in force";
  EXPECT_FALSE(game.UnPause(gmGame::PauseState_InGameScreen)) << "not the kind in force";

  EXPECT_TRUE(game.UnPause(gmGame::PauseState_Movie));
  const std::vector<std::string> running = Frame(game);
  EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_None);
  EXPECT_EQ(game.GetSimulationFrameCounter(), 2);
  EXPECT_EQ(gmGameTime::s_instance->GetTickCount(), ticksBefore + 1) << "the clock ticks again";
  game.Shutdown();
}

TEST_F(GameExecutor, AnExitStopsTheSimulationFadesHalfASecondAndEnds) {
  gmGame game;
  game.Startup();
  for (int i = 0; i < 20; ++i) game.Update();  // the entry fade is done
  gmMetaGame::ExitEpisode();
  EXPECT_TRUE(game.IsExitRequested());
  Frame(game);
  EXPECT_TRUE(game.IsExiting());
  const int counter = game.GetSimulationFrameCounter();
  EXPECT_EQ(gmScreenFader::GetInstance()->GetFadeTarget(), 1.0f);
  int frames = 1;
  while (game.GetExecutionState() == gmExecutor::State_Running && frames < 100) {
    const int ticks = gmGameTime::s_instance->GetTickCount();
    Frame(game);
    EXPECT_EQ(gmMetaGame::GetCurrentState(), gmMetaGame::State_StartPlaying) << "the meta game is not updated";
    EXPECT_EQ(gmGameTime::s_instance->GetTickCount(), ticks) << "the game clock holds while exiting";
    EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_None);
    ++frames;
  }
  EXPECT_EQ(game.GetSimulationFrameCounter(), counter) << "no simulation while exiting";
  EXPECT_EQ(game.GetExecutionState(), gmExecutor::State_Finished);
  // 0.5 s at the game's time step, the update that finds the time up and ends the fade, in whose frame the
  // game sees it done.
  EXPECT_EQ(frames, static_cast<int>(std::ceil(0.5f / game.GetTimeStep())) + 2);
  EXPECT_EQ(gmScreenFader::GetInstance()->GetFadeLevel(), 1.0f);
  game.Shutdown();
}

TEST_F(GameExecutor, AnExitWaitsForAnActiveUI) {
  gmGame game;
  game.Startup();
  game.GoToScreen("PauseScreen");
  gmMetaGame::ExitEpisode();
  for (int i = 0; i < 5; ++i) {
    game.Update();
    EXPECT_FALSE(game.IsExiting()) << "the pause screen is still up";
  }
  game.GetUI()->SetTransitionOut();
  for (int i = 0; i < 30 && !game.IsExiting(); ++i) game.Update();
  EXPECT_TRUE(game.IsExiting()) << "the screen moved out";
  game.Shutdown();
}

TEST_F(GameExecutor, TheQuitCombinationSkipsTheRestOfTheFrameWithoutASoundFrame) {
  gmGame game;
  game.Startup();
  GameTestShell::quit = true;
  const float fade = gmScreenFader::GetInstance()->GetFadeLevel();
  const std::vector<std::string> frame = Frame(game);
  EXPECT_EQ(game.GetExecutionState(), gmExecutor::State_Quit);
  EXPECT_EQ(gmMetaGame::GetCurrentState(), gmMetaGame::State_Playing) << "the meta game's update ran";
  EXPECT_FALSE(Called(frame, "gmUIInGame::Update"));
  EXPECT_EQ(gmScreenFader::GetInstance()->GetFadeLevel(), fade) << "the fader's update was skipped";
  EXPECT_EQ(gmGameTime::s_instance->GetTickCount(), 0);
  EXPECT_EQ(game.GetSimulationFrameCounter(), 0);
  GameTestShell::quit = false;
  game.Shutdown();
}

// The launcher's five values: language, aspect, play mode, inactivity and play-time limits.
void SetDemoLimits(const char* inactivity, const char* playTime) {
  std::string values[] = {"game", "0", "0", "0", inactivity, playTime};
  std::array<char*, 6> argv{};
  for (int i = 0; i < 6; ++i) argv[static_cast<std::size_t>(i)] = values[i].data();
  gmDemoDiscSegmentManager::Startup(6, argv.data());
}

TEST_F(GameExecutor, DemoLimits) {
  {
    SCOPED_TRACE("defaults");
    gmGame game;
    game.Startup();
    for (int i = 0; i < 30; ++i) game.Update();
    EXPECT_FALSE(game.IsExitRequested());
    EXPECT_EQ(game.GetExitState(), gmExecutor::State_Finished);
    game.Shutdown();
  }
  {
    SCOPED_TRACE("play time 0");
    SetDemoLimits("600", "0");
    gmGame game;
    game.Startup();
    game.Update();
    EXPECT_TRUE(game.IsExitRequested() || game.IsExiting());
    EXPECT_EQ(game.GetExitState(), gmExecutor::State_Quit);
    game.Shutdown();
  }
  {
    SCOPED_TRACE("inactivity 0");
    SetDemoLimits("0", "600");
    gmGame game;
    game.Startup();
    game.GoToScreen("PauseScreen");
    const feScreen* menu = gmUISystem::GetInstance()->GetActiveScreen();
    ASSERT_NE(menu, nullptr);
    game.Update();
    EXPECT_EQ(game.GetExitState(), gmExecutor::State_Quit);
    EXPECT_TRUE(menu->GetTransitionState() == feTransition_MoveOut || menu->GetTransitionState() == feTransition_Inactive)
        << "the menu up moves out";
    game.Shutdown();
  }
  {
    SCOPED_TRACE("play time counts while running at the sound scale");
    SetDemoLimits("600", "600");
    gmGame::SetElapsedTimePlaying(0.0f);
    gmGame game;
    game.Startup();
    const float dt = game.GetTimeStep();
    game.SetPendingSoundTimeScale(0.5f);
    for (int i = 0; i < 4; ++i) game.Update();
    EXPECT_FLOAT_EQ(gmGame::GetElapsedTimePlaying(), 4 * dt * 0.5f);
    game.Pause(gmGame::PauseState_Movie);
    for (int i = 0; i < 4; ++i) game.Update();
    EXPECT_FLOAT_EQ(gmGame::GetElapsedTimePlaying(), 4 * dt * 0.5f) << "paused";
    game.Shutdown();
  }
}

TEST_F(GameExecutor, TheDemoEndAndAutosaveEventsReachTheGame) {
  gmGame game;
  game.Startup();
  gmMetaGame::GetProgressData()->SetEpisodeCompleted(4);
  EXPECT_FALSE(gmMetaGame::GetLastSavedProgressData()->IsEpisodeCompleted(4));
  gmEventSystem::RegisterEvent("GM_AUTOSAVE")->Trigger();
  EXPECT_TRUE(gmMetaGame::GetLastSavedProgressData()->IsEpisodeCompleted(4)) << "the snapshot taken";
  EXPECT_FALSE(game.IsExitRequested());
  gmEventSystem::RegisterEvent("DEMO_END")->Trigger();
  EXPECT_TRUE(game.IsExitRequested());
  EXPECT_EQ(game.GetExitState(), gmExecutor::State_Quit);
  game.Shutdown();
}

// The enemies' weapons are reserved from the level's started actor pools: two laser guns per light grunt the
// sample level's pool holds; a pool the level lacks counts 0.
TEST_F(GameExecutor, TheEnemiesWeaponsAreReservedFromTheLevelsActorPools) {
  gmGame game;
  game.Startup();
  const int lightGrunts = gmActorPool_GetSize(gmActorPoolManager::GetPool("gmActorLightGrunt"));
  const int grenadeGrunts = gmActorPool_GetSize(gmActorPoolManager::GetPool("gmActorGrenadeGrunt"));
  EXPECT_GT(lightGrunts, 0);
  EXPECT_GT(grenadeGrunts, 0);
  EXPECT_EQ(gmDependancyManager::GetActorPoolSize("gmActorLightGrunt"), lightGrunts);
  EXPECT_EQ(gmDependancyManager::GetActorPoolSize("gmActorNoSuchActor"), 0);
  EXPECT_EQ(gmWeaponSystem2::s_instance->GetWeaponCount(gmWeaponTypes::WeaponType_LaserLG), 2 * lightGrunts);
  game.Shutdown();
}

// Load balancing off zeroes its detail steps; wireframe keeps the meshes' vertex and face sets. The performance
// mode is play's in the level and loading's from the shutdown on.
TEST_F(GameExecutor, TheLoadBalancingAndWireframeSwitchesReachTheDevice) {
  const float stepDown = g_gxPS2_loadBalancingDetailStepDown;
  const float stepUp = g_gxPS2_loadBalancingDetailStepUp;
  ASSERT_GT(stepDown, 0.0f);
  ASSERT_GT(stepUp, 0.0f);
  ts::GameConfigChanges changes;
  changes.values = {{"enableLoadBalancing", "false"}, {"enableWireframe", "true"}};
  Configure(changes);
  {
    gmGame game;
    EXPECT_FALSE(g_gxInternal_allowDeletionOfVertexSetsAndFaceSets);
    game.Startup();
    EXPECT_EQ(g_gxPS2_loadBalancingDetailStepDown, 0.0f);
    EXPECT_EQ(g_gxPS2_loadBalancingDetailStepUp, 0.0f);
    EXPECT_EQ(qorPerformanceManagerGetMode(), 0) << "play";
    game.Shutdown();
    EXPECT_EQ(qorPerformanceManagerGetMode(), 1) << "loading";
  }
  g_gxPS2_loadBalancingDetailStepDown = stepDown;
  g_gxPS2_loadBalancingDetailStepUp = stepUp;
  g_gxInternal_allowDeletionOfVertexSetsAndFaceSets = true;
  qorPerformanceManagerSetMode(0);
}

// A restarted episode shows the player's whole HUD again and takes the letterbox bars out over half a second.
TEST_F(GameExecutor, ARestartedEpisodeShowsTheHUDAndTakesTheLetterboxOut) {
  gmGame game;
  game.Startup();
  game.Update();
  gmPlayerHUD* hud = gmPlayerHUD::GetMain();
  ASSERT_NE(hud, nullptr);
  hud->SetComponentsVisible(0);
  gmLetterboxBars* bars = gmLetterboxBars::GetInstance();
  bars->SetLetterboxLevel(1.0f);
  gmMetaGame::ResetEpisode(true);
  EXPECT_EQ(hud->GetComponentsVisible(), 895);
  EXPECT_EQ(bars->GetTargetTopEdge(), 0.0f);
  EXPECT_EQ(bars->GetTargetBottomEdge(), 1.0f);
  // The move ends on the update whose frame time brings the sum to 0.5 s.
  const int frames = static_cast<int>(std::ceil(0.5f / game.GetTimeStep()));
  for (int i = 0; i < frames - 1; ++i) game.Update();
  EXPECT_GT(bars->GetTopEdge(), 0.0f) << "still going out";
  EXPECT_TRUE(bars->IsActive());
  game.Update();
  EXPECT_EQ(bars->GetTopEdge(), 0.0f);
  EXPECT_EQ(bars->GetBottomEdge(), 1.0f);
  EXPECT_FALSE(bars->IsActive());
  game.Shutdown();
}

TEST_F(GameExecutor, TheUpVectorIsZUnlessGravityIsPlanetary) {
  gmGame game;
  struct Case {
    bool planetary;
    mlVector3D position;
    mlVector3D up;
  };
  const Case cases[] = {
      {false, {3.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
      {true, {3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
      {true, {0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, -1.0f}},
      {true, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    game.SetPlanetaryGravity(c.planetary);
    const mlVector3D up = game.GetUpVector(c.position);
    EXPECT_FLOAT_EQ(up.x, c.up.x);
    EXPECT_FLOAT_EQ(up.y, c.up.y);
    EXPECT_FLOAT_EQ(up.z, c.up.z);
  }
}

struct GameHubRun {
  static inline bool reload = false;
  static inline std::vector<bool> visibleDuring;
  // Whether the loading screen showed while the hub's executor was made, ran and was taken down.
  static inline std::vector<bool> loadingScreen;
  static void* Start(void*) {
    loadingScreen.push_back(gmGame::IsWarpGateTransitionRunning());
    return &reload;
  }
  static void Execute(void* preGame) {
    EXPECT_EQ(preGame, &reload);
    loadingScreen.push_back(gmGame::IsWarpGateTransitionRunning());
    gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
    for (int type = 0; type < gmSceneTreeManager::c_partitionCount; ++type)
      visibleDuring.push_back(tree->IsPartitionVisible(type));
  }
  static bool Finish(void*) {
    loadingScreen.push_back(gmGame::IsWarpGateTransitionRunning());
    return reload;
  }
};

TEST_F(GameExecutor, TheHubWaitsForTheUIAndRunsThePreGame) {
  gmGame::SetPreGame({&GameHubRun::Start, &GameHubRun::Execute, &GameHubRun::Finish, nullptr});
  for (const bool reload : {false, true}) {
    SCOPED_TRACE(reload);
    GameHubRun::reload = reload;
    GameHubRun::visibleDuring.clear();
    GameHubRun::loadingScreen.clear();
    // Character 0, as the shell's front end chooses: the pools make its robot, which player 0 borrows.
    gmMetaGame::GetEpisodeData()->GetHeliantData()->SetHeliant(0);
    gmGame game;
    game.Startup();
    ASSERT_EQ(gmAnimationManager::GetLevelAnimationNodes().size(), 1u) << "the walker";
    EXPECT_TRUE(gmPlayerManager::GetPlayerCreature(0)->HasActor());
    EXPECT_NE(gmPlayerManager::GetPlayerCreature(0)->GetCar(), nullptr) << "the vehicle form's car";
    for (int i = 0; i < 20; ++i) game.Update();
    game.GoToScreen("PauseScreen");
    game.Suspend();
    game.Update();
    EXPECT_TRUE(game.IsHubRequested()) << "the UI is still up";
    EXPECT_EQ(gmScreenFader::GetInstance()->GetFadeLevel(), 1.0f);
    EXPECT_TRUE(GameHubRun::visibleDuring.empty());
    calls.clear();
    game.GetUI()->SetTransitionOut();
    for (int i = 0; i < 30 && game.IsHubRequested(); ++i) game.Update();
    EXPECT_FALSE(game.IsHubRequested());
    ASSERT_EQ(GameHubRun::visibleDuring.size(), 18u);
    // Made under the loading screen, run without it, taken down under it again.
    EXPECT_EQ(GameHubRun::loadingScreen, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(std::count(GameHubRun::visibleDuring.begin(), GameHubRun::visibleDuring.end(), true), 0);
    // The level's animation file went with the hub and came back with the level, player 0's walker with it.
    EXPECT_EQ(gmAnimationManager::GetLevelAnimationNodes().size(), reload ? 0u : 1u);
    EXPECT_EQ(gmPlayerManager::GetPlayerCreature(0)->HasActor(), !reload);
    // Back in the level, the companions' weapons are put right and the players' group built again (after the
    // level's groups and the players' group at start-up).
    EXPECT_EQ(gmWeaponSystem2::s_instance->GetCreateCalls(), reload ? 2 : 3);
    EXPECT_EQ(gmSceneTreeManager::GetInstance()->IsPartitionVisible(0), !reload);
    EXPECT_EQ(gmGame::IsWarpGateTransitionRunning(), reload) << "a reload keeps the loading screen";
    // A reload ends the episode: the screen is already black, so the game ends in this frame.
    EXPECT_EQ(gmMetaGame::GetGameMode(), reload ? 0u : 1u) << "the episode left";
    EXPECT_EQ(game.GetExecutionState(), reload ? gmExecutor::State_Finished : gmExecutor::State_Running);
    game.Shutdown();
    EXPECT_FALSE(gmGame::IsWarpGateTransitionRunning());
  }
}

}  // namespace

namespace {

TEST_F(GameExecutor, TheMetaGameWaitsOutAPause) {
  gmGame game;
  game.Startup();
  ASSERT_EQ(gmMetaGame::GetCurrentState(), gmMetaGame::State_StartPlaying);
  ASSERT_TRUE(game.Pause(gmGame::PauseState_Movie));
  game.Update();
  game.Update();
  EXPECT_EQ(gmMetaGame::GetCurrentState(), gmMetaGame::State_StartPlaying) << "nothing while paused";
  ASSERT_TRUE(game.UnPause(gmGame::PauseState_Movie));
  game.Update();
  EXPECT_EQ(gmMetaGame::GetCurrentState(), gmMetaGame::State_Playing);
  game.Shutdown();
}

}  // namespace

namespace {

// The in-game UI over the sample's UI data, with pad 0 read by an input manager.
class InGameUI : public GameExecutor {
 protected:
  void SetUp() override {
    // The pad reads its symbol maps from a data root of its own before the game's takes over.
    pad.Start();
    platform::host::SetDataRoot(root.Folder().c_str());
    pkDirectory::Instance().Reset();
    GameExecutor::SetUp();
  }
  void TearDown() override {
    pad.Stop();
    GameExecutor::TearDown();
  }
  // One game frame with the pad read first.
  void Step(gmGame& game) {
    pad.Frame();
    game.Update();
  }
  testsupport::GameCommandPad pad;
};

TEST_F(InGameUI, PullingTheControllerOutPausesWithTheMessageUntilItIsBack) {
  gmGame game;
  game.Startup();
  for (int i = 0; i < 3; ++i) Step(game);
  ASSERT_TRUE(game.GetUI()->IsControllerConnected());
  pad.pads.pads[0].kind = platform::pad::Kind::None;
  for (int i = 0; i < 10 && game.GetUI()->IsControllerConnected(); ++i) Step(game);
  ASSERT_FALSE(game.GetUI()->IsControllerConnected());
  EXPECT_FALSE(game.GetUI()->GetPopUp()->GetMessage().empty());
  Step(game);
  EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_UI);
  pad.pads.pads[0].kind = platform::pad::Kind::DualShock2;
  for (int i = 0; i < 30 && !game.GetUI()->IsControllerConnected(); ++i) Step(game);
  ASSERT_TRUE(game.GetUI()->IsControllerConnected());
  EXPECT_TRUE(game.GetUI()->GetPopUp()->GetMessage().empty()) << "cleared in the update that sees it";
  EXPECT_TRUE(game.IsPauseChangePending()) << "and unpaused in that update";
  Step(game);
  EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_None);
  game.Shutdown();
}

TEST_F(InGameUI, UnderAMenuTheMissingControllerOnlyShowsTheMessage) {
  gmGame game;
  game.Startup();
  Step(game);
  game.GoToScreen("PauseScreen");
  Step(game);
  ASSERT_EQ(game.GetPauseState(), gmGame::PauseState_InGameScreen);
  pad.pads.pads[0].kind = platform::pad::Kind::None;
  for (int i = 0; i < 10 && game.GetUI()->IsControllerConnected(); ++i) Step(game);
  Step(game);
  EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_InGameScreen) << "the menu's pause stays";
  EXPECT_FALSE(game.GetUI()->GetPopUp()->GetMessage().empty());
  pad.pads.pads[0].kind = platform::pad::Kind::DualShock2;
  for (int i = 0; i < 30 && !game.GetUI()->IsControllerConnected(); ++i) Step(game);
  Step(game);
  EXPECT_TRUE(game.GetUI()->GetPopUp()->GetMessage().empty());
  EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_InGameScreen) << "the menu is still up";
  // The menu moved out, the game runs again with game input.
  game.GetUI()->SetTransitionOut();
  for (int i = 0; i < 30 && game.GetPauseState() != gmGame::PauseState_None; ++i) Step(game);
  EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_None);
  EXPECT_EQ(pad.input.GetCommandMode(), gmUIInGame::c_commandModeGame);
  game.Shutdown();
}

TEST_F(InGameUI, ShutdownFreesTheUITexturesByClass) {
  gmGame game;
  game.Startup();
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  ASSERT_NE(archive, nullptr);
  archive->SetClassForNewTextures(4);
  gxTexture* ui = archive->GetTexture("UserInterface/Textures/Background/grid");
  archive->SetClassForNewTextures(0);
  gxTexture* other = archive->GetTexture("Textures/checker_02");
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(archive->GetTextureClass(ui), 4);
  EXPECT_EQ(archive->GetTextureClass(other), 0);
  game.GetUI()->Shutdown(false);
  EXPECT_EQ(archive->GetTextureClass(ui), -1) << "gone with the UI";
  EXPECT_EQ(archive->GetTextureClass(other), 0);
  game.GetUI()->Startup(2, false);
  game.Shutdown();
}

// What a hub visit leaves of player 0: its status and place as the hub's executor starts, and its place after
// a second of the creatures' frames run inside the visit.
struct HubVisitProbe {
  static inline gmCreatureBase* walker = nullptr;
  static inline std::uint32_t status = 0;
  static inline mlVector3D before;
  static inline mlVector3D after;
  static void* Start(void*) { return &walker; }
  static void Execute(void*) {
    status = walker->GetStatus();
    before = walker->GetPosition();
    for (int i = 0; i < 30; ++i) gmCreatureSystem::Update(1.0f / 30.0f);
    after = walker->GetPosition();
  }
  static bool Finish(void*) { return false; }
};

float Distance(const mlVector3D& a, const mlVector3D& b) {
  const mlVector3D d(a.x - b.x, a.y - b.y, a.z - b.z);
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// A mission that ends warped out takes the game to the hub at once (no UI is up). The level's creatures are
// suspended for the hub and resumed after it: player 0, walking with the stick held up, stands still across the
// visit however long its creatures' frames run, and walks on after; the pad that was vibrating stops.
TEST_F(InGameUI, AHubVisitHoldsTheWalkingCreaturesStillAndStopsTheVibration) {
  root.Write("creature.tmd", ts::SampleDataFile("creature.tmd"));
  root.Write("Levels/Sample/creature.tdb",
             "3507\n~IncludedFiles\n{\n\t\"creature.tmd\"\n}\n~FileDictionary\n{\n}\n~Instances\n{\n}\n");
  gmGame::SetPreGame({&HubVisitProbe::Start, &HubVisitProbe::Execute, &HubVisitProbe::Finish, nullptr});
  // The creatures' frame sorts them by the view's frustum, which asks the device's pixel shape.
  tsRecordingDevice device;
  device.displayModeInfo.pixelAspectRatio = 1.0f;
  gmGame game;
  game.Startup();
  ASSERT_TRUE(gmCreatureSystem::IsStarted());
  HubVisitProbe::walker = gmPlayerManager::GetPlayerCreature(0);
  ASSERT_NE(HubVisitProbe::walker, nullptr);
  pad.pads.pads[0].axes[2] = 128;
  pad.pads.pads[0].axes[3] = 0x00;
  for (int i = 0; i < 20; ++i) Step(game);
  const mlVector3D walking = HubVisitProbe::walker->GetPosition();
  for (int i = 0; i < 10; ++i) Step(game);
  ASSERT_GT(Distance(HubVisitProbe::walker->GetPosition(), walking), 0.2f) << "mid-walk before the visit";

  gmInputManager* input = gmInputManager::GetInstance();
  input->Vibrate(0, 1.0f, 30.0f);
  const auto vibrating = [input] { return AnySlotVibrates(*input); };
  ASSERT_TRUE(vibrating());
  HubVisitProbe::status = 0;
  gmMetaGame::GetEpisodeData()->SetMissionStatus(gmMetaGameEpisodeData::c_statusWarpedOut);
  Step(game);
  EXPECT_FALSE(game.IsHubRequested()) << "no UI was up: the hub ran";
  EXPECT_NE(HubVisitProbe::status, 0u) << "the hub's executor ran";
  EXPECT_EQ(HubVisitProbe::status, static_cast<std::uint32_t>(gmCreatureBase::Status_Suspended));
  EXPECT_EQ(Distance(HubVisitProbe::after, HubVisitProbe::before), 0.0f) << "still across the visit";
  EXPECT_FALSE(vibrating());
  EXPECT_EQ(HubVisitProbe::walker->GetStatus(), static_cast<std::uint32_t>(gmCreatureBase::Status_Active));

  gmMetaGame::GetEpisodeData()->SetMissionStatus(gmMetaGameEpisodeData::c_statusPlaying);
  // Walking, not placed: a step a frame, and the steps add up.
  const mlVector3D back = HubVisitProbe::walker->GetPosition();
  mlVector3D last = back;
  for (int i = 0; i < 10; ++i) {
    Step(game);
    EXPECT_LT(Distance(HubVisitProbe::walker->GetPosition(), last), 0.5f) << "frame " << i;
    last = HubVisitProbe::walker->GetPosition();
  }
  EXPECT_GT(Distance(last, back), 0.2f) << "walks on after the visit";
  game.Shutdown();
  HubVisitProbe::walker = nullptr;
}

}  // namespace

namespace {

class InGamePause : public InGameUI {
 protected:
  // Holds the buttons for one frame, then lets go for another.
  void Tap(gmGame& game, std::uint16_t buttons) {
    pad.pads.pads[0].buttons = buttons;
    pad.pads.pads[0].PressuresFromButtons();
    Step(game);
    pad.pads.pads[0].buttons = 0;
    pad.pads.pads[0].PressuresFromButtons();
    Step(game);
  }
  gmUISystem* UI() const { return gmUISystem::GetInstance(); }
  // Frames until the named screen is the active one and fully in; whether it got there.
  bool SettleOn(gmGame& game, const std::string& name) {
    for (int i = 0; i < 40; ++i) {
      const feScreen* screen = UI()->GetActiveScreen();
      if (screen != nullptr && *screen->GetName() == name && screen->GetTransitionState() == feTransition_Active)
        return true;
      Step(game);
    }
    return false;
  }
};

TEST_F(InGamePause, StartOpensThePauseScreenAndItsTextResumesTheGame) {
  gmGame game;
  game.Startup();
  for (int i = 0; i < 3; ++i) Step(game);
  ASSERT_EQ(gmMetaGame::GetCurrentState(), 1) << "an episode is being played";
  Tap(game, platform::pad::kStart);
  EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_InGameScreen);
  ASSERT_NE(UI()->GetActiveScreen(), nullptr);
  EXPECT_EQ(*UI()->GetActiveScreen()->GetName(), "PauseScreen");
  EXPECT_EQ(pad.input.GetCommandMode(), gmUIInGame::c_commandModeMenu);
  for (int i = 0; i < 10; ++i) Step(game);
  EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_InGameScreen) << "the menu holds the pause";
  // Cross selects the text, which answers "@exit": the screen moves out and the game runs on.
  Tap(game, platform::pad::kCross);
  for (int i = 0; i < 20 && game.GetPauseState() != gmGame::PauseState_None; ++i) Step(game);
  EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_None);
  EXPECT_FALSE(game.GetUI()->IsActive());
  EXPECT_EQ(pad.input.GetCommandMode(), gmUIInGame::c_commandModeGame);
  game.Shutdown();
}

TEST_F(InGamePause, InCommandModeNoneOrOutOfEnergyStartDoesNothing) {
  for (const bool outOfEnergy : {false, true}) {
    SCOPED_TRACE(outOfEnergy);
    gmGame game;
    game.Startup();
    for (int i = 0; i < 3; ++i) Step(game);
    const int status = gmMetaGame::GetEpisodeData()->GetMissionStatus();
    if (outOfEnergy) {
      gmMetaGame::GetEpisodeData()->SetMissionStatus(gmMetaGameEpisodeData::c_statusOutOfEnergy);
    } else {
      pad.input.SetCommandMode(gmUIInGame::c_commandModeNone);
      Step(game);
    }
    Tap(game, platform::pad::kStart);
    EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_None);
    EXPECT_FALSE(game.GetUI()->IsActive());
    game.Shutdown();
    gmMetaGame::GetEpisodeData()->SetMissionStatus(status);
    pad.input.SetCommandMode(gmUIInGame::c_commandModeGame);
    pad.Frame();
  }
}

}  // namespace

namespace {

TEST_F(InGamePause, TheAudioRowOpensTheAudioScreenOverThePauseWithTheMusicPlayingAndCancelPausesItAgain) {
  const bool started = gmMusicManager::Instance() == nullptr;
  if (started) gmMusicManager::Startup();
  gmMusicManager* music = gmMusicManager::Instance();
  gmGame game;
  game.Startup();
  for (int i = 0; i < 3; ++i) Step(game);
  const float volume = gmOptions::GetOptionFloat(gmOptions::NameFloat_MusicVolume);
  music->PauseMusic(true, 3, -1);  // the menu's pause
  Tap(game, platform::pad::kStart);
  ASSERT_TRUE(SettleOn(game, "PauseScreen"));
  // Down skips the message row (no message waits) to the audio row.
  Tap(game, platform::pad::kDown);
  auto* pause = static_cast<gmScreenInGPause*>(UI()->GetSystem()->GetScreen("PauseScreen"));
  ASSERT_EQ(pause->GetCurrentRow(), gmScreenInGPause::Row_AudioSettings);
  Tap(game, platform::pad::kCross);
  ASSERT_TRUE(SettleOn(game, "InGAudioSettings"));
  EXPECT_FALSE(music->IsPaused()) << "heard while its volume is set";
  EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_InGameScreen);
  // Right on the music slider sets the volume at once; Triangle puts it back and pops to the pause menu.
  Tap(game, platform::pad::kRight);
  EXPECT_NE(gmOptions::GetOptionFloat(gmOptions::NameFloat_MusicVolume), volume);
  Tap(game, platform::pad::kTriangle);
  ASSERT_TRUE(SettleOn(game, "PauseScreen"));
  EXPECT_FLOAT_EQ(gmOptions::GetOptionFloat(gmOptions::NameFloat_MusicVolume), volume);
  EXPECT_TRUE(music->IsPaused()) << "paused again when the audio screen left";
  EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_InGameScreen) << "the game stays paused under the menu";
  music->PauseMusic(false, 3, -1);
  game.Shutdown();
  if (started) gmMusicManager::Shutdown();
}

// A mission lost in play: the pad stops vibrating and the screen fades to black over 0.2 s. With the death menu
// switched on the lost screen then comes up over the level shown again; in the final episode the game fades
// out and ends instead.
TEST_F(InGamePause, ALostMissionShowsTheLostScreenOrEndsTheFinalEpisode) {
  struct Case {
    int episode;
    bool lostScreen;
  };
  for (const Case c : {Case{2, true}, Case{7, false}}) {
    SCOPED_TRACE(c.episode);
    ts::GameConfigChanges changes;
    changes.values["restoreVitrionOnDeathMenu"] = "true";
    Configure(changes);
    gmMetaGame::GetEpisodeData()->SetEpisode(c.episode);
    gmGame game;
    game.Startup();
    for (int i = 0; i < 20; ++i) Step(game);  // the entry fade is done
    ASSERT_EQ(gmScreenFader::GetInstance()->GetFadeLevel(), 0.0f);
    gmInputManager* input = gmInputManager::GetInstance();
    input->Vibrate(0, 1.0f, 30.0f);
    const auto vibrating = [input] { return AnySlotVibrates(*input); };
    ASSERT_TRUE(vibrating());
    gmMetaGame::GetEpisodeData()->SetMissionStatus(gmMetaGameEpisodeData::c_statusLost);
    // The frame that sees the loss ends the mission; the next one acts on it.
    Step(game);
    EXPECT_TRUE(vibrating());
    Step(game);
    EXPECT_FALSE(vibrating());
    if (c.lostScreen) {
      for (int i = 0; i < 5 && !SettleOn(game, "EpisodeLostScreen"); ++i) Step(game);
      ASSERT_NE(UI()->GetActiveScreen(), nullptr);
      EXPECT_EQ(*UI()->GetActiveScreen()->GetName(), "EpisodeLostScreen");
      // The fader's level was set to 0: it draws nothing (its update brings back the level of its last
      // target, but not the drawing).
      EXPECT_FALSE(gmScreenFader::GetInstance()->IsActive()) << "the level shows under the menu";
      EXPECT_FALSE(game.IsExitRequested() || game.IsExiting());
    } else {
      EXPECT_EQ(gmScreenFader::GetInstance()->GetFadeTarget(), 1.0f);
      EXPECT_TRUE(gmScreenFader::GetInstance()->IsActive()) << "fading to black";
      EXPECT_GT(gmScreenFader::GetInstance()->GetFadeDuration(), 0.0f);
      int frames = 0;
      while (game.GetExecutionState() == gmExecutor::State_Running && frames < 60) {
        Step(game);
        ++frames;
      }
      EXPECT_EQ(game.GetExecutionState(), gmExecutor::State_Finished) << "the game ended";
      EXPECT_EQ(gmScreenFader::GetInstance()->GetFadeLevel(), 1.0f);
    }
    game.Shutdown();
    gmMetaGame::GetEpisodeData()->SetMissionStatus(gmMetaGameEpisodeData::c_statusNone);
    utGameConfig::Shutdown();
    dbDictionaryManager::FlushUnusedDictionaries(true);
  }
}

TEST_F(InGamePause, ThePauseButtonClosesTheMenuOnlyOnceItIsFullyIn) {
  gmGame game;
  game.Startup();
  for (int i = 0; i < 3; ++i) Step(game);
  Tap(game, platform::pad::kStart);
  const feScreen* pause = UI()->GetActiveScreen();
  ASSERT_NE(pause, nullptr);
  ASSERT_EQ(pause->GetTransitionState(), feTransition_MoveIn);
  // Pressed again while it slides in: nothing.
  Tap(game, platform::pad::kStart);
  ASSERT_EQ(UI()->GetActiveScreen(), pause);
  EXPECT_NE(pause->GetTransitionState(), feTransition_MoveOut);
  ASSERT_TRUE(SettleOn(game, "PauseScreen"));
  EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_InGameScreen);
  // Fully in: the press moves it out and the game runs on.
  Tap(game, platform::pad::kStart);
  EXPECT_TRUE(pause->GetTransitionState() == feTransition_MoveOut || !game.GetUI()->IsActive());
  for (int i = 0; i < 20 && game.GetPauseState() != gmGame::PauseState_None; ++i) Step(game);
  EXPECT_EQ(game.GetPauseState(), gmGame::PauseState_None);
  EXPECT_EQ(pad.input.GetCommandMode(), gmUIInGame::c_commandModeGame);
  game.Shutdown();
}

TEST_F(InGamePause, TheCompanionMenusKeepTheMusicPlaying) {
  const bool started = gmMusicManager::Instance() == nullptr;
  if (started) gmMusicManager::Startup();
  gmMusicManager* music = gmMusicManager::Instance();
  gmGame game;
  game.Startup();
  Step(game);
  for (const char* name : {"GizmitePickupMenu", "GizmiteExchangeMenu", "PauseScreen"}) {
    SCOPED_TRACE(name);
    music->PauseMusic(true, 3, -1);
    game.GetUI()->GoToScreen(name);
    EXPECT_EQ(music->IsPaused(), std::string(name) == "PauseScreen") << "only the companion menus unpause it";
    EXPECT_TRUE(game.IsPauseChangePending() || game.GetPauseState() == gmGame::PauseState_InGameScreen);
  }
  music->PauseMusic(false, 3, -1);
  game.Shutdown();
  if (started) gmMusicManager::Shutdown();
}

}  // namespace
