// The title screen's pulse and idle rule, the timeout item's two times, the movie items' way out when no
// movie plays, and the intro movie's own render scheme on NTSC and PAL.
#include "files/data/DB_DictionaryManager.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/UT_GameConfig.h"
#include "game/ui/items/GM_ItemFullScreenFMV.h"
#include "game/ui/items/GM_ItemIntroFMV.h"
#include "game/ui/items/GM_ItemTimeout.h"
#include "game/ui/screens/GM_Screen.h"
#include "game/ui/screens/GM_ScreenPrGTitle.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_DefaultRenderScheme.h"
#include "tests/support/TS_GameConfig.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

void utLocalisation_ResetForTesting();

namespace {

// The item with a select response of the test's choosing.
template <class Item>
class Responding : public Item {
 public:
  explicit Responding(const std::string& select) {
    ts::SerialiserWriter out(true);
    for (feInput i = feInput_Up; i <= feInput_Cancel; ++i) out.String(i == feInput_Select ? select : "");
    ts::SerialiserReader in(out.Bytes(), true);
    this->serialiseResponses(*in);
  }
};

class TitleAndItems : public ::testing::Test {
 protected:
  void SetUp() override {
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    system.SetDevice(&device);
  }
  void TearDown() override { system.DeleteAllScreens(); }
  // A screen of the class holding the item as its focus, shown and fully in.
  template <class Screen = gmScreen>
  Screen* Show(const std::string& name, feItem* item) {
    auto* screen = new Screen;
    system.AddScreen(name, screen);
    screen->AddItem("Focus", item);
    screen->SetDefaultFocusedItemName("Focus");
    screen->SetSpeeds(10.0f, 10.0f);
    system.GoToScreen(name, false);
    system.Update(0.2f);
    return screen;
  }
  std::string Active() const {
    const feScreen* screen = system.GetActiveScreen();
    return screen != nullptr && screen->GetName() != nullptr ? *screen->GetName() : "";
  }

  tsRecordingDevice device;
  feSystem system{nullptr, nullptr};
};

TEST_F(TitleAndItems, TheTimeoutLetsSelectThroughOnlyAfterTheUnskippableTimeAndEndsAloneAtTheLonger) {
  const struct {
    float timeout, unskippable, at;
    feInput input;
    bool ends;
  } cases[] = {
      {5, 2, 1.0f, feInput_Select, false},  // still unskippable
      {5, 2, 1.99f, feInput_Select, false},
      {5, 2, 2.0f, feInput_Select, true},
      {5, 2, 3.0f, feInput_Select, true},
      {5, 2, 3.0f, feInput_None, false},  // nothing but select ends it early
      {5, 2, 3.0f, feInput_Cancel, false},
      {5, 2, 4.99f, feInput_None, false},
      {5, 2, 5.0f, feInput_None, true},  // alone at the time-out
      {5, 6, 5.5f, feInput_Select, false},  // the unskippable time outlasts the time-out
      {5, 6, 6.0f, feInput_None, true},
      {0, 0, 0.0f, feInput_None, true},  // both 0: on the first check
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.timeout) + "/" + std::to_string(c.unskippable) + " at " + std::to_string(c.at) +
                 " input " + std::to_string(c.input));
    Responding<gmItemTimeout> item("%Next");
    item.SetTimes(c.timeout, c.unskippable);
    item.SetTransition(feTransition_MoveIn);
    item.Update(c.at);
    const char* answer = item.ProcessInput(c.input, 0);
    if (c.ends) {
      EXPECT_STREQ(answer, "%Next");
    } else {
      EXPECT_EQ(answer, nullptr);
    }
  }
}

TEST_F(TitleAndItems, ATimeoutRestartsItsClockOnEveryMoveInAndWithoutAResponseWaits) {
  auto* item = new Responding<gmItemTimeout>("%Next");
  item->SetTimes(1.0f, 0.0f);
  feScreen* screen = Show("Logo", item);
  item->Update(1.5f);
  EXPECT_STREQ(item->ProcessInput(feInput_None, 0), "%Next");
  screen->SetTransition(feTransition_Inactive);
  screen->SetTransition(feTransition_MoveIn);
  EXPECT_FLOAT_EQ(item->GetElapsed(), 0.0f);
  EXPECT_EQ(item->ProcessInput(feInput_None, 0), nullptr);

  gmItemTimeout silent;
  silent.SetTransition(feTransition_MoveIn);
  silent.Update(10.0f);
  EXPECT_EQ(silent.ProcessInput(feInput_Select, 0), nullptr);
}

TEST_F(TitleAndItems, MovieItemsWithNoMoviePlayingEndTheirScreenAtOnce) {
  // Neither executor runs here, as when PlayFMV finds no movie (or a name outside the data root).
  Responding<gmItemIntroFMV> intro("%TitleScreen");
  intro.SetMovie("../../Outside", "", false);
  EXPECT_FALSE(intro.IsFinished());
  intro.Update(0.1f);
  EXPECT_TRUE(intro.IsFinished());
  EXPECT_STREQ(intro.ProcessInput(feInput_None, 0), "%TitleScreen");

  Responding<gmItemFullScreenFMV> full("@exit");
  full.SetMovieFilename("Credits");
  full.Update(0.1f);
  EXPECT_TRUE(full.IsFinished());
  EXPECT_STREQ(full.ProcessInput(feInput_None, 0), "@exit");
  // Nothing to draw: the quad waits for a movie.
  full.Render();
  EXPECT_FALSE(full.AreVerticesReady());
}

TEST_F(TitleAndItems, TheIntroMovieSchemeIs640By448In16BitsOnNTSCMadeOnceAndFreedOnTheLastUnload) {
  gmItemIntroFMV item;
  device.ClearCalls();
  ASSERT_TRUE(item.LoadResources());
  ASSERT_NE(item.GetRenderScheme(), nullptr);
  EXPECT_EQ(item.GetRenderScheme()->GetName(), "IntroFMVRenderScheme");
  const std::vector<std::string> surfaces = device.CallsNamed("CreateRenderSurface");
  ASSERT_EQ(surfaces.size(), 2u);
  for (const std::string& call : surfaces) EXPECT_EQ(call.rfind("CreateRenderSurface(640, 448, 16, ", 0), 0u) << call;
  EXPECT_FALSE(item.LoadResources());
  EXPECT_FALSE(item.UnloadResources());
  EXPECT_NE(item.GetRenderScheme(), nullptr);
  EXPECT_TRUE(item.UnloadResources());
  EXPECT_EQ(item.GetRenderScheme(), nullptr);
}

TEST_F(TitleAndItems, TheIntroMovieSchemeFollowsTheBroadcastStandardAndTheDeepColourSwitch) {
  // This is the PAL release: the standard is PAL unless PAL60 is on, which counts as NTSC.
  const struct {
    bool pal60;
    bool render24bit;
    int standard;
    const char* surface;
  } cases[] = {
      {false, false, utLocalisation::BroadcastStandard_PAL, "CreateRenderSurface(640, 480, 16, "},
      {true, false, utLocalisation::BroadcastStandard_NTSC, "CreateRenderSurface(640, 448, 16, "},
      {false, true, utLocalisation::BroadcastStandard_PAL, "CreateRenderSurface(640, 480, 24, "},
      {true, true, utLocalisation::BroadcastStandard_NTSC, "CreateRenderSurface(640, 448, 24, "},
  };
  tsTempDataRoot root;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.surface);
    dbDictionaryManager::Startup(true);  // afresh: it keeps the dictionaries it has read
    ts::GameConfigChanges changes;
    changes.values["render24bit"] = c.render24bit ? "true" : "false";
    root.Write("configs/0_defs.tmd", ts::GameConfigDictionary(false, changes));
    utGameConfig::Startup("/configs/0_defs.tmd");
    ASSERT_EQ(utGameConfig::GetBoolean(utGameConfig::GetIndexForLabel(gmItemIntroFMV::c_render24BitLabel)), c.render24bit);
    utLocalisation_ResetForTesting();
    utLocalisation::Startup();
    utLocalisation::SetPAL60Mode(c.pal60);
    gmItemIntroFMV item;
    device.ClearCalls();
    ASSERT_TRUE(item.LoadResources());
    EXPECT_EQ(item.GetBroadcastStandard(), c.standard);
    const std::vector<std::string> surfaces = device.CallsNamed("CreateRenderSurface");
    ASSERT_EQ(surfaces.size(), 2u);
    for (const std::string& call : surfaces) EXPECT_EQ(call.rfind(c.surface, 0), 0u) << call;
    EXPECT_TRUE(item.UnloadResources());
    utGameConfig::Shutdown();
    dbDictionaryManager::Shutdown();
  }
  utLocalisation_ResetForTesting();
}

TEST_F(TitleAndItems, TheTitleTextPulsesFromBlackToFullColourInTwoThirdsOfASecondAndBack) {
  auto* title = Show<gmScreenPrGTitle>("TitleScreen", new gmItemTimeout);
  ASSERT_EQ(title->GetTransitionState(), feTransition_Active);
  title->ExecTransition_MoveIn();  // the clock and the pulse from the start
  EXPECT_FLOAT_EQ(title->GetPulsePhase(), 0.0f);
  const struct {
    float dt, phase;
    bool rising;
  } steps[] = {{1.0f / 3.0f, 0.5f, true},   // half-way in a third of a second
               {0.4f, 1.0f, false},         // past full: held at full, falling from here
               {1.0f / 3.0f, 0.5f, false},
               {0.5f, 0.0f, true},          // past black: held at black, rising again
               {0.2f, 0.3f, true}};
  for (const auto& s : steps) {
    title->Update(s.dt);
    EXPECT_NEAR(title->GetPulsePhase(), s.phase, 1e-5f);
    EXPECT_EQ(title->IsPulseRising(), s.rising);
    const gxColor& colour = title->GetTextColour();
    EXPECT_NEAR(colour.r, gmScreenPrGTitle::c_textColour.r * s.phase, 1e-5f);
    EXPECT_NEAR(colour.b, gmScreenPrGTitle::c_textColour.b * s.phase, 1e-5f);
    EXPECT_NEAR(colour.a, s.phase, 1e-5f);
  }
}

TEST_F(TitleAndItems, WithoutMoviesTheTitleNeverLeavesByItselfAndItsIdleClockStartsAgain) {
  system.AddScreen("Attract", new gmScreen);
  auto* title = Show<gmScreenPrGTitle>("TitleScreen", new gmItemTimeout);
  for (int i = 0; i < 70; ++i) system.Update(0.5f);  // 35 idle seconds
  EXPECT_EQ(Active(), "TitleScreen");
  EXPECT_EQ(system.GetPendingScreen(), nullptr);
  EXPECT_LT(title->GetIdleTimer(), 30.0f);
  EXPECT_EQ(title->GetStartVoice(), 0u);
}

}  // namespace
