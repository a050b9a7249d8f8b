// A 7-row in-game menu drawn the in-game way through the console's render device to the picture the GS
// shows: the bars of the title, plain, choice and slider rows with the sample disc's tab textures, the slider
// notches, the grid behind and the texts in the menu font.
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/ingame/GM_ScreenInGMenu.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "tests/game/ui/framework/FE_TestUI.h"
#include "tests/support/TS_UIPicture.h"
#include "tests/support/TS_SampleUI.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_QtfWriter.h"
#include "tools/texture/TL_TextureImages.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PictureMenu : public gmScreenInGMenu {
 public:
  static constexpr char Type[] = "GMScreenPictureMenu";
  const char* GetType() const override { return Type; }
  void Render() override {
    if (preHQ) {
      RenderAsPreHQ();
    } else {
      RenderAsInGame();
    }
  }
  bool preHQ = false;
};

class MenuPicture : public ts::UIPicture {
 protected:
  void SetUp() override {
    ts::UIPicture::SetUp();
    ts::WriteSampleUIFonts(root);
    for (const tlNamedImage& image : tlUIImages()) {
      const std::vector<std::uint8_t> qtf = tlWriteQtf(tlEncodeQtf(image.image, tlQtfOptions()), false);
      root.Write(image.name + ".qtf", std::string(qtf.begin(), qtf.end()));
    }
    gxxFontManager::Startup("/fonts", true);
    archive = std::make_unique<gmTextureArchive>();
    system.SetDevice(device.get());
    factories.screens.Register<PictureMenu>();
    menu = static_cast<PictureMenu*>(system.CreateScreenType(PictureMenu::Type));
    system.AddScreen("Options", menu);
  }
  void TearDown() override {
    menu->UnloadResources();
    system.DeleteAllScreens();
    gxxFontManager::Shutdown();
    gxxFontManager::Startup("", true);
    archive.reset();
    ts::UIPicture::TearDown();
  }
  // Rows 0-2 plain (row 1 skipped), 3-4 choices, 5-6 sliders at 3 and 10; the grid behind.
  void Fill() {
    menu->SetRowCount(7);
    menu->SetTitle("Options");
    for (int row : {0, 1, 2}) menu->SetRowLabel(row, "Row");
    for (int row : {3, 4}) {
      menu->SetChoice(row, true);
      menu->SetChoiceCount(row, 2);
      menu->SetOptionLabel(row, "Pick");
      menu->SetChoiceText(row, 0, "Yes");
      menu->SetChoiceText(row, 1, "No");
    }
    menu->SetSlider(5, true);
    menu->SetSliderValue(5, 3);
    menu->SetSlider(6, true);
    menu->SetSliderValue(6, 10);
    menu->SetRowSkipped(1, true);
    menu->SetRenderTargets(true, false);
  }
  void Draw() {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    menu->Render();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }

  tsTempDataRoot root;
  feTest::Factories factories;
  feSystem system{&factories.items, &factories.screens};
  std::unique_ptr<gmTextureArchive> archive;
  PictureMenu* menu = nullptr;
};

// Colours as the frame buffer holds them, red in the lowest byte.
constexpr std::uint32_t kBar = 0x9B6521;      // the bar colour 35, 102, 155 through the white tab texture
constexpr std::uint32_t kNoNotch = 0x654B03;  // a slider's notch past its value: 4, 76, 103
constexpr std::uint32_t kGridCell = 0x3C1E14;  // the grid texture's cell 20, 30, 60 under a white tint

TEST_F(MenuPicture, TheBarsNotchesAndGridAtRest) {
  Fill();
  menu->LoadResources();
  menu->SetSpeeds(4.0f, 4.0f);
  ASSERT_TRUE(system.GoToScreen("Options", false));
  for (int i = 0; i < 10; ++i) system.Update(0.1f);
  ASSERT_EQ(menu->GetTransitionState(), feTransition_Active);
  Draw();
  Save("ingame-menu");
  struct Pixel {
    int x;
    int y;
    std::uint32_t colour;
    const char* what;
  };
  // Device rows count down from the top: a bar from y 400 to 360 (up) lies on rows 48 to 88.
  const Pixel pixels[] = {
      {100, 68, kBar, "the title bar"},
      {500, 152, kBar, "plain row 0 (rows 138 to 168)"},
      {410, 352, kBar, "row 5's first notch, within its value 3"},
      {505, 352, kNoNotch, "row 5's sixth notch, past its value"},
      {581, 392, kBar, "row 6's last notch at value 10"},
      {150, 120, kGridCell, "the grid between the title and the rows"},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(At({p.x, p.y}), p.colour) << p.what;
  EXPECT_LT(At({5, 200}) & 0xFF, kGridCell & 0xFF) << "the frame darkens the edge";
}

TEST_F(MenuPicture, HalfWayInTheBarsAreOutAndTheGridHalfLit) {
  Fill();
  menu->LoadResources();
  menu->SetSpeeds(2.0f, 2.0f);
  ASSERT_TRUE(system.GoToScreen("Options", false));
  system.Update(0.0f);
  menu->Update(0.25f);
  ASSERT_NEAR(menu->GetTransitionFraction(), 0.5f, 1e-6f);
  menu->SetBarPositions();
  Draw();
  Save("ingame-menu-half");
  EXPECT_EQ(At({150, 120}), 0x1D0E09u) << "the grid's cell under the mid-grey tint";
  EXPECT_NE(At({100, 68}), kBar) << "the title bar has slid 391 to the left";
  EXPECT_NE(At({500, 152}), kBar) << "plain row 0 has slid 391 to the right";
  EXPECT_NE(At({620, 152}), At({150, 120})) << "only its cap shows, at 599 to 631";
  EXPECT_NE(At({20, 68}), At({150, 120})) << "and the title's cap, at 9 to 41";
}

TEST_F(MenuPicture, DrawnIntoTheScreenTextureTheMenuFollowsTheTexturesRightEdgeThenTheDisplaysAgain) {
  // On a display 640 wide the surface pass lays the menu out 512 wide, the screen texture's width: the
  // right-anchored bars end at its edge, not beyond it.
  Fill();
  menu->LoadResources();
  menu->SetSpeeds(4.0f, 4.0f);
  ASSERT_TRUE(system.GoToScreen("Options", false));
  for (int i = 0; i < 10; ++i) system.Update(0.1f);
  ASSERT_EQ(menu->GetScreenWidth(), 640.0f);
  const int bars = menu->GetBarCount();
  std::vector<gmScreenInGMenu::Bar> before;
  for (int i = 0; i < bars; ++i) before.push_back(menu->GetBar(i));
  device->BeginFrame();
  s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
  menu->RenderSurface();
  device->EndFrame();
  device->BeginFrame();
  device->EndFrame();
  Save("ingame-menu-surface");
  struct Pixel {
    int x;
    int y;
    bool bar;
    const char* what;
  };
  const Pixel pixels[] = {
      {100, 68, true, "the title bar, left-anchored, where it was"},
      {450, 152, true, "plain row 0, now 112 to 512"},
      {560, 152, false, "nothing of it past the texture's edge"},
      {453, 392, true, "row 6's last notch, 128 further left (436 to 473)"},
      {581, 392, false, "where that notch lies on the display"},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(At({p.x, p.y}) == kBar, p.bar) << p.what;
  EXPECT_LT(At({505, 200}) & 0xFF, kGridCell & 0xFF) << "the frame's right strip darkens the texture's edge";
  EXPECT_EQ(At({150, 120}), kGridCell) << "the grid";
  // The display's layout is back for the main pass.
  EXPECT_EQ(menu->GetScreenWidth(), 640.0f);
  ASSERT_EQ(menu->GetBarCount(), bars);
  for (int i = 0; i < bars; ++i) {
    EXPECT_EQ(menu->GetBar(i).x1, before[i].x1) << i;
    EXPECT_EQ(menu->GetBar(i).x2, before[i].x2) << i;
  }
}

TEST_F(MenuPicture, TheFrontEndLookIsCentredTextOnly) {
  Fill();
  menu->SetRenderTargets(false, false);
  menu->preHQ = true;
  menu->LoadResources();
  menu->SetSpeeds(4.0f, 4.0f);
  ASSERT_TRUE(system.GoToScreen("Options", false));
  for (int i = 0; i < 10; ++i) system.Update(0.1f);
  Draw();
  Save("prehq-menu");
  // No bars and no grid: the rows' bands away from the texts keep the background.
  const std::uint32_t background = kBackground & 0xFFFFFF;
  for (const std::array<int, 2> p : {std::array<int, 2>{100, 68}, {500, 152}, {410, 352}, {20, 300}})
    EXPECT_EQ(At(p), background) << p[0] << "," << p[1];
  // Seven rows 25 apart from y 75 + 25 * 7 - 8 (up) down to 75 + 25 - 8; the title above them at 75 + 25 * 8.
  int inked = 0;
  for (int y = 448 - 285; y < 448 - 50; ++y)
    for (int x = 200; x < 440; ++x) inked += At({x, y}) != background ? 1 : 0;
  EXPECT_GT(inked, 0) << "the texts are drawn round the middle";
}

}  // namespace
