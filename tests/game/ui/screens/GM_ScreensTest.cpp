// The game's screens: the background kept at the back, the surface and overlay passes, the background
// picture and its fade.
#include "game/flow/executor/GM_Executor.h"
#include "game/ui/screens/GM_Screen.h"
#include "game/ui/screens/GM_ScreenBG.h"
#include "game/ui/frontend/GM_UISystemBase.h"
#include "game/ui/frontend/GM_UIPreGameFeSystem.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureArchive.h"
#include "tests/game/ui/framework/FE_TestUI.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A loaded picture 64 high.
struct TallTexture : gxTexture {
  using gxTexture::gxTexture;
  // The height must not be zero, or LoadResources ends the program as the last fixture test
  // expects. With 64 rows, a cropped v range of 0.0625 to 0.9375 means rows 4 to 60.
  int GetHeight() const override { return 64; }
};

// An archive that knows one background picture.
class PictureArchive : public gxTextureArchive {
 public:
  // The tests give a screen the bare name "Hills", so a match here also proves that the screen
  // puts the folder in front. Other names give null, which is how the "Unknown" round gets a
  // screen without a picture.
  gxTexture* GetTexture(const char* name) override {
    return std::string(name) == "UserInterface/Textures/Background/Hills" ? &hills : nullptr;
  }
  TallTexture hills{"Hills", "Hills.qtf"};
};

// Each test builds real screens through the factories, renders them into a recording device and
// compares the recorded calls as text.
class GameScreens : public ::testing::Test {
 protected:
  // The 640 by 448 viewport is the source of the rectangle corners expected in the tests. The two
  // screen types must be registered before AddScreen asks the system to create them by type.
  void SetUp() override {
    device.displayModeInfo.height = 448;
    gxDeviceViewport viewport{};
    viewport.width = 640;
    viewport.height = 448;
    device.SetViewport(viewport);
    system.SetDevice(&device);
    factories.screens.Register<gmScreen>();
    factories.screens.Register<gmScreenBG>();
  }
  // Runs before the members are destroyed, so the screens go while the device, the archive member
  // and the factories still exist.
  void TearDown() override { system.DeleteAllScreens(); }
  template <class Screen>
  Screen* AddScreen(const std::string& name) {
    // The cast is unchecked: it relies on the type's registration producing exactly the class
    // asked for.
    auto* screen = static_cast<Screen*>(system.CreateScreenType(Screen::Type));
    system.AddScreen(name, screen);
    return screen;
  }
  feTest::LogItem* AddItem(feScreen* screen, const std::string& name) {
    auto* item = new feTest::LogItem;
    // The inner AddItem runs first, as it is an argument, so the item is already in the screen
    // when Initialise receives the result.
    item->Initialise(screen, screen->AddItem(name, item));
    return item;
  }
  // The colour of the last rectangle drawn.
  std::string LastRect() const {
    // With no rectangle recorded this gives an empty string, so the comparison fails with a
    // readable message instead of reading past an empty list.
    const auto rects = device.CallsNamed("RenderRect");
    return rects.empty() ? std::string() : rects.back();
  }

  feTest::Factories factories;
  tsRecordingDevice device;
  // No test hands the archive to a screen: LoadResources finds the one that exists. It is held by
  // pointer so that a test can drop it before making its own.
  std::unique_ptr<PictureArchive> archive = std::make_unique<PictureArchive>();
  // Keeps pointers into factories, so it must be declared after them: members are built in this
  // order and destroyed in reverse.
  feSystem system{&factories.items, &factories.screens};
  std::vector<std::string> log;
};

TEST_F(GameScreens, TheBackgroundItemIsDrawnFirstAndBGQuadBeforeIt) {
  auto* plain = AddScreen<gmScreen>("Plain");
  AddItem(plain, "Title");
  AddItem(plain, "Background");
  plain->SetTransition(feTransition_MoveIn);
  EXPECT_EQ(*plain->GetRenderOrder().front()->GetName(), "Background");

  auto* pictured = AddScreen<gmScreenBG>("Pictured");
  AddItem(pictured, "Title");
  AddItem(pictured, "Background");
  // Added last but expected first, so the order cannot come from the order of adding.
  AddItem(pictured, "BGQuad");
  pictured->SetTransition(feTransition_MoveIn);
  ASSERT_EQ(pictured->GetRenderOrder().size(), 3u);
  EXPECT_EQ(*pictured->GetRenderOrder()[0]->GetName(), "BGQuad");
  EXPECT_EQ(*pictured->GetRenderOrder()[1]->GetName(), "Background");
  std::string chain;
  pictured->GetVersion(chain);
  EXPECT_EQ(chain, "2:1");
}

TEST_F(GameScreens, TheSurfacePassDrawsFlaggedItemsAndTheMainPassAllOfThem) {
  feTest::LogItem::s_log = &log;
  auto* screen = AddScreen<gmScreen>("S");
  AddItem(screen, "Plain");
  feTest::LogItem* flagged = AddItem(screen, "Flagged");
  screen->SetTransition(feTransition_MoveIn);
  screen->SetTransition(feTransition_Active);
  // Drops whatever the two transitions logged, leaving just the passes under test.
  log.clear();
  screen->RenderSurface();
  EXPECT_TRUE(log.empty()) << "no item is flagged for the surface";
  screen->SetRenderTargets(true, false);
  screen->RenderSurface();
  EXPECT_TRUE(log.empty()) << "the screen's own part draws no items in the pass";
  screen->Render();
  EXPECT_EQ(log, (std::vector<std::string>{"Plain:Render", "Flagged:Render"})) << "the main pass draws them all";
  (void)flagged;
  // The pointer is static and log belongs to this fixture object, so it would dangle in the next
  // test.
  feTest::LogItem::s_log = nullptr;
}

TEST_F(GameScreens, TheFadeGoesFromBlackToClearAsTheScreenMovesIn) {
  for (const char* picture : {"Hills", "Unknown"}) {
    SCOPED_TRACE(picture);
    auto* screen = AddScreen<gmScreenBG>(picture);
    screen->SetTextureFilename(picture);
    screen->SetSpeeds(2.0f, 2.0f);
    system.GoToScreen(picture, false);
    screen->LoadResources();
    // A step of zero length comes between the screen change and the first drawing, so the fade is
    // still at its start, fully black.
    system.Update(0.0f);
    device.ClearCalls();
    screen->Render();
    EXPECT_EQ(LastRect(), "RenderRect({0, 0, 0xff000000, 0, 0}, {640, 448, 0xff000000, 1, 1})");
    // At speed 2 a sixth of a second moves the transition by 2 * 1/6 = 1/3.
    system.Update(1.0f / 6.0f);
    ASSERT_NEAR(screen->GetTransitionFraction(), 1.0f / 3.0f, 1e-5f);
    device.ClearCalls();
    screen->Render();
    // About 170: two thirds of 255 from a float fraction, truncated.
    EXPECT_EQ(LastRect(), "RenderRect({0, 0, 0xa9000000, 0, 0}, {640, 448, 0xa9000000, 1, 1})");
    // Another 0.5 s at speed 2 adds 1.0 to the 1/3 reached, which is past the end, so the screen
    // becomes active.
    system.Update(0.5f);
    ASSERT_EQ(screen->GetTransitionState(), feTransition_Active);
    device.ClearCalls();
    screen->Render();
    EXPECT_EQ(LastRect(), "RenderRect({0, 0, 0x00000000, 0, 0}, {640, 448, 0x00000000, 1, 1})");
    // Counts the last Render alone, as the calls were cleared before it. The fade is still drawn
    // when its alpha is zero, hence one rectangle even without a picture.
    EXPECT_EQ(device.CallsNamed("RenderRect").size(), std::string(picture) == "Hills" ? 3u : 1u)
        << "a known picture is cleared and drawn before the fade";
    system.DeleteAllScreens();
  }
}

TEST_F(GameScreens, TheCroppedPictureShowsTheMiddleOfItsHeight) {
  struct CropArchive : gxTextureArchive {
    gxTexture* GetTexture(const char*) override { return &picture; }
    TallTexture picture{"Dorvik", "Dorvik.qtf"};
  };
  // The fixture's archive has to go first, so that the one made next is the one LoadResources
  // finds.
  archive.reset();
  auto crop = std::make_unique<CropArchive>();
  auto* screen = AddScreen<gmScreenBG>("Crop");
  screen->SetTextureFilename("Dorvik");
  screen->LoadResources();
  device.ClearCalls();
  screen->Render();
  const auto rects = device.CallsNamed("RenderRect");
  ASSERT_EQ(rects.size(), 3u);
  // Index 1 is the picture, between the clearing and the fade. Four of the 64 rows are cut at
  // either end: 4/64 = 0.0625 and 60/64 = 0.9375.
  EXPECT_EQ(rects[1], "RenderRect({0, 0, 0xffffffff, 0, 0.0625}, {640, 448, 0xffffffff, 1, 0.9375})");
}

TEST_F(GameScreens, InThePostGameThePictureSitsInAWhiteFrame) {
  for (const bool cropped : {false, true}) {
    SCOPED_TRACE(cropped);
    struct AnyArchive : gxTextureArchive {
      // Both rounds get the same texture whatever the name, so the cropping can depend only on the
      // file name set on the screen.
      gxTexture* GetTexture(const char*) override { return &picture; }
      TallTexture picture{"Any", "Any.qtf"};
    };
    archive.reset();
    auto any = std::make_unique<AnyArchive>();
    // The third callback reports the post-game context, which selects the framed drawing. The
    // shell is global state, so it stays set just for loading and rendering.
    gmExecutor::SetShell({nullptr, nullptr, [] { return gmExecutor::c_postGameContext; }});
    const std::string name = cropped ? "Dorvik" : "BuyMe1";
    auto* screen = AddScreen<gmScreenBG>(name);
    screen->SetTextureFilename(name);
    screen->LoadResources();
    device.ClearCalls();
    screen->Render();
    // Restored before the assertions, because a failed ASSERT leaves the test at once and would
    // carry the post-game context into later tests.
    gmExecutor::SetShell({});
    const auto rects = device.CallsNamed("RenderRect");
    ASSERT_EQ(rects.size(), 3u);
    // The clearing covers the whole viewport but carries the picture's own v range, cropped or
    // not.
    EXPECT_EQ(rects[0], std::string("RenderRect({0, 0, 0xffffffff, 0, ") + (cropped ? "0.0625" : "0") +
                            "}, {640, 448, 0xffffffff, 1, " + (cropped ? "0.9375" : "1") + "})")
        << "cleared in white";
    // 5 % to 95 % of the viewport both ways, the picture's foot cut at v 0.875.
    EXPECT_EQ(rects[1], std::string("RenderRect({32, 22.4, 0xffffffff, 0, ") + (cropped ? "0.0625" : "0") +
                            "}, {608, 425.6, 0xffffffff, 1, 0.875})");
    system.DeleteAllScreens();
  }
}

TEST_F(GameScreens, APictureWithoutHeightOrWithoutAnArchiveIsFatal) {
  struct FlatArchive : gxTextureArchive {
    gxTexture* GetTexture(const char*) override { return &picture; }
    // A plain gxTexture without the height override, which is what triggers the message.
    gxTexture picture{"Flat", "Flat.qtf"};
  };
  auto* screen = AddScreen<gmScreenBG>("Flat");
  screen->SetTextureFilename("Flat");
  EXPECT_EXIT(
      {
        archive.reset();
        FlatArchive flat;
        screen->LoadResources();
      },
      ::testing::ExitedWithCode(1), "the background \"Flat\" has no height");
  // EXPECT_EXIT runs its statement in a child process, so the reset in the block above did not
  // touch this process and has to be repeated here.
  EXPECT_EXIT(
      {
        archive.reset();
        screen->LoadResources();
      },
      ::testing::ExitedWithCode(1), "no texture archive for \"Flat\"");
}

// A game screen that writes the passes that reach it.
class PassLog : public gmScreen {
 public:
  static constexpr char Type[] = "TestPassLog";
  const char* GetType() const override { return Type; }
  // The base class is not called, so a pass leaves nothing but its log entry. The log pointer must
  // be set before a pass reaches the screen.
  void RenderSurface() override { log->push_back(*GetName() + ":surface"); }
  void RenderOverlay() override { log->push_back(*GetName() + ":overlay"); }
  std::vector<std::string>* log = nullptr;
};

TEST(GameUIPasses, SurfaceAndOverlayReachTheGameScreensNotInactiveInNameOrder) {
  std::vector<std::string> log;
  gmUISystemBase ui(gmUISystemBase::c_noPlayer);
  const std::string none[] = {""};
  ui.DoStartup(none, gmUISystemBase::DataType_Any, "", false);
  // Beta is added before Alpha so that name order and adding order differ.
  for (const char* name : {"Beta", "Alpha", "Gamma"}) {
    auto* screen = new PassLog;
    screen->log = &log;
    ui.GetSystem()->AddScreen(name, screen);
    // Gamma is never given a transition, so it must be missing from both passes.
    if (std::string(name) != "Gamma") screen->SetTransition(feTransition_Active);
  }
  // An active screen that is not a gmScreen: the passes have to get past it without treating it as
  // one.
  ui.GetSystem()->AddScreen("Library", new feScreen);
  ui.GetSystem()->GetScreen("Library")->SetTransition(feTransition_Active);
  ui.RenderSurface();
  ui.RenderOverlay();
  EXPECT_EQ(log, (std::vector<std::string>{"Alpha:surface", "Beta:surface", "Alpha:overlay", "Beta:overlay"}));
}

// A game screen that notes where the immediate drawing's points land while its surface is drawn, and then, as
// the in-game menus do, switches the drawing to display pixels for itself.
class SurfaceLayoutProbe : public gmScreen {
 public:
  static constexpr char Type[] = "TestSurfaceLayoutProbe";
  const char* GetType() const override { return Type; }
  void RenderSurface() override {
    const gxImmediate::Mapping m = gxImmediate::GetCoordinateMapping();
    for (const auto& point : points) {
      // A point lands at offset plus scale times coordinate, so y = 128 with offset 448 and scale
      // -1 lands at 320.
      landed.push_back({m.offsetX + m.scaleX * point.first, m.offsetY + m.scaleY * point.second});
    }
    // Left switched on purpose: the next screen sees the right layout only if the pass sets it
    // again for each screen.
    gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
  }
  std::vector<std::pair<float, float>> points{{256.0f, 0.0f}, {0.0f, 448.0f}, {512.0f, -64.0f}, {100.0f, 128.0f}};
  std::vector<std::pair<float, float>> landed;
};

TEST(GameUIPasses, EveryScreenOfTheSurfacePassDrawsInTheScreenTexturesLayoutInAnyDisplayMode) {
  // The ring screens' layout is 512 units wide with y up; its row 448 is the texture's top, so that a label at
  // y = 0, hanging down, lands in the texture's last 64 rows, one unit a texel. The second screen starts in the
  // layout although the first left display pixels behind; after the pass the drawing is in display pixels.
  for (int height : {448, 512}) {
    SCOPED_TRACE(height);
    tsRecordingDevice device;
    device.displayModeInfo.width = 640;
    // At 448 the display mapping has the same numbers as the layout, so a missing reset would not
    // show. At 512 it would put y = 0 at 512 instead of 448.
    device.displayModeInfo.height = height;
    gxImmediate::SetDevice(&device);
    gmUISystemBase ui(gmUISystemBase::c_noPlayer);
    const std::string none[] = {""};
    ui.DoStartup(none, gmUISystemBase::DataType_Any, "", false);
    SurfaceLayoutProbe* probes[2];
    for (int i = 0; i < 2; ++i) {
      probes[i] = new SurfaceLayoutProbe;
      // Name order makes A draw first, so probes[1] is the one that follows a switch to display
      // pixels.
      ui.GetSystem()->AddScreen(i == 0 ? "A" : "B", probes[i]);
      probes[i]->SetTransition(feTransition_Active);
    }
    ui.RenderSurface();
    // x is unchanged and y becomes 448 - y, the same for both display heights. The values are
    // small whole numbers, so exact float comparison works.
    const std::vector<std::pair<float, float>> texels{{256.0f, 448.0f}, {0.0f, 0.0f}, {512.0f, 512.0f}, {100.0f, 320.0f}};
    EXPECT_EQ(probes[0]->landed, texels);
    EXPECT_EQ(probes[1]->landed, texels);
    const gxImmediate::Mapping after = gxImmediate::GetCoordinateMapping();
    EXPECT_EQ(after.scaleX, 1.0f);
    EXPECT_EQ(after.scaleY, -1.0f);
    EXPECT_EQ(after.offsetX, 0.0f);
    EXPECT_EQ(after.offsetY, static_cast<float>(height)) << "display pixels, y up from the bottom edge";
    // The device is local to this round, and the immediate drawing would otherwise keep a pointer
    // to it.
    gxImmediate::SetDevice(nullptr);
  }
}

}  // namespace
