#include "foundation/util/UT_Localisation.h"
#include "game/effects/GM_BlockSceneUpdate.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "game/ui/frontend/GM_UIPreGame.h"

#include <gtest/gtest.h>

#include <string>

void utLocalisation_ResetForTesting();

namespace {

class PreGameState : public ::testing::Test {
 protected:
  void TearDown() override {
    gmExecutor::SetShell({});
    gmUIPreGame::SetNextScreen("MainMenuRing");
    utLocalisation_ResetForTesting();
  }
};

TEST_F(PreGameState, TheInstanceIsNullBeforeTheFrontEndIsMadeAndAfterItIsDeleted) {
  EXPECT_EQ(gmUIPreGame::GetInstance(), nullptr);
  {
    gmUIPreGame preGame;
    EXPECT_EQ(gmUIPreGame::GetInstance(), &preGame);
    EXPECT_EQ(preGame.GetScreenTextureSurface(), nullptr);
  }
  EXPECT_EQ(gmUIPreGame::GetInstance(), nullptr);
}

TEST_F(PreGameState, TheClockRunsOnThroughAQuitFrameAndFallsBackByAMillionPastIt) {
  gmUIPreGame preGame;
  const float step = utLocalisation::GetTimeStep();
  ASSERT_GT(step, 0.0f);
  EXPECT_EQ(preGame.GetClock(), 0.0f);
  EXPECT_TRUE(preGame.Update());
  EXPECT_FLOAT_EQ(preGame.GetClock(), step);

  // The host asks to quit: the update fails, the clock still moves on.
  gmExecutor::SetShell({nullptr, [] { return true; }, nullptr});
  EXPECT_FALSE(preGame.Update());
  EXPECT_EQ(preGame.GetExecutionState(), gmExecutor::State_Quit);
  EXPECT_FLOAT_EQ(preGame.GetClock(), 2.0f * step);
  gmExecutor::SetShell({});

  // Table of clocks before one frame and after it.
  struct Case {
    float before;
    float after;
  } cases[] = {
      {1000000.0f - step * 0.25f, step * 0.75f},  // passes the million: falls back by it
      {999000.0f, 999000.0f + step},              // below: runs on
      {1000000.0f, step},                         // exactly at the million: past it after the frame
  };
  for (const Case& c : cases) {
    gmUIPreGame_SetClockForTesting(preGame, c.before);
    preGame.Update();
    EXPECT_NEAR(preGame.GetClock(), c.after, 0.07f) << c.before;
    EXPECT_LT(preGame.GetClock(), gmUIPreGame::c_clockWrap) << c.before;
  }
}

TEST_F(PreGameState, TheNextScreenIsTheMainMenuRingAndSurvivesFrontEndRunsUntilSet) {
  EXPECT_EQ(gmUIPreGame::GetNextScreen(), "MainMenuRing");
  gmUIPreGame::SetNextScreen("LevelSelectRing");
  for (int run = 0; run < 2; ++run) {
    gmUIPreGame preGame;
    preGame.Update();
  }
  EXPECT_EQ(gmUIPreGame::GetNextScreen(), "LevelSelectRing");
  gmUIPreGame::SetNextScreen("MainMenuRing");
  EXPECT_EQ(gmUIPreGame::GetNextScreen(), "MainMenuRing");
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Movies and the missing-controller message.

#include "files/data/DB_DictionaryManager.h"
#include "game/flow/UT_GameConfig.h"
#include "game/movie/FMV_StreamPS2.h"
#include "game/movie/FMV_System.h"
#include "game/ui/frontend/GM_UIPopUpOverlay.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_MovieFixture.h"
#include "tests/support/TS_SampleUI.h"
#include "tests/support/TS_FrontEndRoom.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_TempDataRoot.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "graphics/device/GX_PS2FrameRateControl.h"
#include "graphics/device/GX_TextureGroupRegion.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// The sample disc's file of that name, read from the source folder the tests are given.
std::string SourceDataFile(const std::string& name) {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  if (source == nullptr) return {};
  std::ifstream in(std::string(source) + "/data/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PreGameMovie : public ::testing::Test {
 protected:
  void Start(bool runFMV) {
    const std::vector<std::uint8_t>& pss = tsMovie::Movie(64, 32, 4, true, 0.2);
    const std::vector<std::uint8_t>& m2v = tsMovie::Movie(64, 32, 4, false);
    root.Write("FMV/NMENU.PSS", std::string(pss.begin(), pss.end()));
    root.Write("FMV/LEVELS/NPREVIEW.M2V", std::string(m2v.begin(), m2v.end()));
    dbDictionaryManager::Startup(true);
    ts::GameConfigChanges changes;
    changes.values["runFMV"] = runFMV ? "true" : "false";
    root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false, changes));
    utGameConfig::Startup("/configs/0_defs.tmd");
    fmvSystem::Startup(false);
  }
  // The front end's UI data and model list, without the models (listed, never loaded), and the room the effects
  // look into, a stand-in; the front end then runs with no device, as before the room was made.
  void StartSampleRoom(bool runFMV) {
    ts::WriteSampleUI(root);
    Start(runFMV);
    device = std::make_unique<tsRecordingMeshDevice>();
    room = std::make_unique<ts::FrontEndRoom>(*device);
    gxRenderDeviceBase::s_instance = nullptr;
  }
  void TearDown() override {
    room.reset();
    device.reset();
    fmvSystem::Shutdown();
    if (utGameConfig::IsStarted()) utGameConfig::Shutdown();
    dbDictionaryManager::Shutdown();
    utLocalisation_ResetForTesting();
  }
  // The streams' rings are read by DMA: from low memory.
  tsMovie::LowHeap heap;
  tsTempDataRoot root;
  std::unique_ptr<tsRecordingMeshDevice> device;
  std::unique_ptr<ts::FrontEndRoom> room;
};

TEST_F(PreGameMovie, WithRunFMVOffNoStreamStartsAndTheFinishedFlagStays) {
  Start(false);
  gmUIPreGame preGame;
  preGame.PlayFMV("Menu", "", true, true);
  EXPECT_EQ(preGame.GetFMVStream(), nullptr);
  EXPECT_TRUE(preGame.IsFMVFinished());
  EXPECT_EQ(preGame.GetFMVTexture(), nullptr);
  EXPECT_EQ(preGame.GetFMVFileName(), "");
  preGame.StopFMV();
  EXPECT_TRUE(preGame.IsFMVFinished());
}

TEST_F(PreGameMovie, AMovieStreamsAtThirtyFramesAndStopFMVDeletesItAtTheNextUpdate) {
  Start(true);
  struct Case {
    const char* name;
    const char* directory;
    bool sound;
    const char* file;
    bool loop;
  } cases[] = {{"Menu", "", true, "FMV/NMENU.PSS", false}, {"preview", "\\levels\\", false, "FMV/LEVELS/NPREVIEW.M2V", true}};
  for (const Case& c : cases) {
    gmUIPreGame preGame;
    preGame.PlayFMV(c.name, c.directory, c.sound, c.loop);
    fmvStream* stream = preGame.GetFMVStream();
    ASSERT_NE(stream, nullptr) << c.file;
    EXPECT_EQ(preGame.GetFMVFileName(), c.file);
    EXPECT_EQ(static_cast<fmvStreamPS2*>(stream)->GetFrameRate(), 30.0f);
    EXPECT_EQ(static_cast<fmvStreamPS2*>(stream)->GetRingSize(), 262144);
    EXPECT_FALSE(preGame.IsFMVFinished());
    EXPECT_EQ(preGame.GetFMVTexture(), nullptr) << "no picture while the ring fills";
    for (int i = 0; i < 100 && preGame.GetFMVTexture() == nullptr; ++i) fmvSystem::Update();
    EXPECT_NE(preGame.GetFMVTexture(), nullptr);
    preGame.StopFMV();
    EXPECT_TRUE(preGame.IsFMVFinished());
    EXPECT_EQ(preGame.GetFMVStream(), stream) << "the stream stays until the next update";
    preGame.Update();
    EXPECT_EQ(preGame.GetFMVStream(), nullptr);
    EXPECT_TRUE(preGame.IsFMVFinished());
  }
}

TEST_F(PreGameMovie, AMoviePathOutsideTheDiscGivesNoStreamAndAMissingMovieIsFatal) {
  Start(true);
  gmUIPreGame preGame;
  // "FMV/" + directory: these climb above the data root ("../" alone stays in it, and names a missing file).
  for (const char* directory : {"../../", "../../../x/", "/../../"}) {
    preGame.PlayFMV("Menu", directory, true, false);
    EXPECT_EQ(preGame.GetFMVStream(), nullptr) << directory;
    EXPECT_EQ(preGame.GetFMVTexture(), nullptr);
  }
  EXPECT_EXIT(preGame.PlayFMV("Absent", "", true, false), ::testing::ExitedWithCode(1),
              "FMV/NABSENT.PSS cannot be opened");
}

TEST_F(PreGameMovie, APulledControllerShowsTheMessageWithoutStoppingTheFrame) {
  if (SourceDataFile("userinterface/UIData/PreGame/UIModels.tmd").empty()) GTEST_SKIP() << "no source folder";
  StartSampleRoom(true);
  gmUIPreGame preGame;
  preGame.Startup(2);
  ASSERT_NE(preGame.GetPopUpOverlay(), nullptr);
  // A looping preview (a looping ".pss" is refused).
  preGame.PlayFMV("preview", "\\levels\\", false, true);
  // No input manager: no controller; the frame runs on (the movie advances) with the message.
  EXPECT_TRUE(preGame.Update());
  EXPECT_FALSE(preGame.IsControllerConnected());
  EXPECT_EQ(preGame.GetPopUpOverlay()->GetMessage(), "KEY_CONTROLLER_MISSING") << "no string table here";
  EXPECT_NE(preGame.GetFMVStream(), nullptr);
  EXPECT_FALSE(preGame.IsFMVFinished());
  preGame.Shutdown();
  EXPECT_EQ(preGame.GetPopUpOverlay(), nullptr);
  EXPECT_EQ(preGame.GetFMVStream(), nullptr);
}

// The device's load-balancing and frame-tearing switch is off while the front end runs, whatever it was, and goes
// back to what it was when the front end shuts down.
TEST_F(PreGameMovie, TheFrontEndSwitchesLoadBalancingOffAndGivesItBackAtShutDown) {
  if (SourceDataFile("userinterface/UIData/PreGame/UIModels.tmd").empty()) GTEST_SKIP() << "no source folder";
  StartSampleRoom(true);
  const bool original = g_gxPS2_loadBalancingAndFrameTearingEnabled;
  for (const bool before : {true, false}) {
    SCOPED_TRACE(before);
    g_gxPS2_loadBalancingAndFrameTearingEnabled = before;
    gmUIPreGame preGame;
    preGame.Startup(2);
    EXPECT_FALSE(g_gxPS2_loadBalancingAndFrameTearingEnabled);
    // The front end runs its own particle pipeline manager, its node in the front end's scene.
    ASSERT_NE(gmParticlePipelineManager::GetInstance(), nullptr);
    EXPECT_NE(gmParticlePipelineManager::GetInstance()->GetNode()->GetScene(), nullptr);
    preGame.Shutdown();
    EXPECT_EQ(gmParticlePipelineManager::GetInstance(), nullptr);
    EXPECT_EQ(g_gxPS2_loadBalancingAndFrameTearingEnabled, before);
  }
  g_gxPS2_loadBalancingAndFrameTearingEnabled = original;
}

// A mesh device whose texture-group regions are real, and which notes where each render surface is asked to go
// until the first screen copy.
class PreGamePlacementDevice : public tsRecordingMeshDevice {
 public:
  struct Placement {
    int width;
    const gxVideoMemoryObject* reference;
    int placement;
  };
  gxTextureGroupRegion* CreateTextureGroupRegion(int size, gxVideoObjectAllocationContext* context) override {
    tsRecordingMeshDevice::CreateTextureGroupRegion(size, context);
    auto* region = new gxTextureGroupRegion(size, gxVideoObjectAllocationContext{nullptr, 0, 0});
    region->SetMemoryRange({0x1C0000, 0x1C0000 + size});
    return region;
  }
  void DeleteTextureGroupRegion(gxTextureGroupRegion* region) override {
    tsRecordingMeshDevice::DeleteTextureGroupRegion(region);
    delete region;
  }
  gxRenderSurface* CreateRenderSurface(int width, int height, int bitsPerPixel, gxRenderSurfaceType type,
                                       gxVideoObjectAllocationContext* context) override {
    placements.push_back({width, context != nullptr ? context->reference : nullptr,
                          context != nullptr ? context->placement : -1});
    // Once the screen copies are placed the device leaves: the rest of the start-up runs without one, as
    // the other front-end tests here do (it would take this device for the console's).
    if (width == 256) gxRenderDeviceBase::s_instance = nullptr;
    return tsRecordingMeshDevice::CreateRenderSurface(width, height, bitsPerPixel, type, context);
  }
  std::vector<Placement> placements;
};

TEST_F(PreGameMovie, TheScreenCopiesGoAfterTheRoomsTextureRegionNotOverIt) {
  if (SourceDataFile("userinterface/UIData/PreGame/UIModels.tmd").empty()) GTEST_SKIP() << "no source folder";
  ts::WriteSampleUI(root);
  Start(false);
  PreGamePlacementDevice device;
  ts::FrontEndRoom room(device);
  gmUIPreGame preGame;
  preGame.Startup(2);
  ASSERT_NE(gmSceneTreeManager::GetInstance(), nullptr);
  const gxTextureGroupRegion* textures = gmSceneTreeManager::GetInstance()->GetTextureRegion();
  ASSERT_NE(textures, nullptr);
  // The first screen copy (256 square) is placed after the region that holds the room's and heroes'
  // textures, which lies after the render scheme's memory itself.
  bool found = false;
  for (const PreGamePlacementDevice::Placement& placement : device.placements) {
    if (placement.width != 256) continue;
    found = true;
    EXPECT_EQ(placement.reference, textures);
    EXPECT_EQ(placement.placement, gxVideoObjectPlacement_PlaceAfter);
    break;
  }
  EXPECT_TRUE(found);
  preGame.Shutdown();
  gxRenderDeviceBase::s_instance = nullptr;
}

}  // namespace
