// The information panels and the controller diagram drawn through the console's render device with the
// sample disc's textures and fonts, as the GS shows them.
#include "files/ST_StringTable.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/items/GM_ItemExtraInfoGizmiteSmall.h"
#include "game/ui/items/GM_ItemExtraInfoHeliant.h"
#include "game/ui/screens/GM_ScreenAudioOptions.h"
#include "game/ui/screens/GM_ScreenControlConfigOptions.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "tests/game/ui/framework/FE_TestUI.h"
#include "tests/support/TS_PanelPictureTextures.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_SampleUI.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_UIPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class PanelPicture : public ts::UIPicture {
 protected:
  void SetUp() override {
    ts::UIPicture::SetUp();
    ts::WriteSampleUIFonts(root);
    ts::WritePanelPictureTextures(root);
    UseEnglish(root);
    gxxFontManager::Startup("/fonts", true);
    archive = std::make_unique<gmTextureArchive>();
    system.SetDevice(device.get());
    gxImmediate::SetDevice(device.get());
    screen = system.CreateScreenType("Screen");
    system.AddScreen("CharacterSelectRing", screen);
  }
  void TearDown() override {
    for (feItem* item : screen->GetRenderOrder()) item->UnloadResources();
    if (diagram != nullptr) diagram->UnloadResources();
    system.DeleteAllScreens();
    gxxFontManager::Shutdown();
    gxxFontManager::Startup("", true);
    archive.reset();
    ts::UIPicture::TearDown();
  }
  template <class Panel>
  Panel* Add(const std::string& name) {
    auto* panel = new Panel;
    panel->Initialise(screen, screen->AddItem(name, panel));
    panel->LoadResources();
    panel->SetTransition(feTransition_MoveIn);
    return panel;
  }
  void Draw(const std::function<void()>& draw) {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    draw();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }

  tsTempDataRoot root;
  feTest::Factories factories;
  feSystem system{&factories.items, &factories.screens};
  std::unique_ptr<gmTextureArchive> archive;
  feScreen* screen = nullptr;
  gmScreenControlConfigOptions* diagram = nullptr;
};

// The tab and box colours through the white parts of their textures, red in the lowest byte.
constexpr std::uint32_t kPanelBar = 0x9B6521;     // c_BarColor
constexpr std::uint32_t kPanelBorder = 0xEBB771;  // c_BoxBColor as the blend leaves it over the fill

TEST_F(PanelPicture, TheCharacterPanelShownWithItsTabBadgeAndTwoBoxes) {
  auto* panel = Add<gmItemExtraInfoHeliant>("ExtraInfo");
  panel->SetInfoHeliant(1);
  panel->SetState(true);
  panel->Update(0.3f);
  Draw([&] { panel->Render(); });
  Save("panel-heliant");
  // Device rows count down from the top: the panel top (y 400 up) is row 48.
  struct Pixel {
    int x, y;
    std::uint32_t colour;
    const char* what;
  };
  const Pixel pixels[] = {
      {200, 60, kPanelBar, "the tab's middle (rows 48 to 88)"},
      {2, 60, kPanelBar, "the tab's square left end"},
      {300, 109, kPanelBorder, "the values box's border, top edge (rows 108 to 111)"},
      {636, 200, kPanelBorder, "the values box's border on the right screen edge"},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(At({p.x, p.y}), p.colour) << p.what;
  EXPECT_NE(At({10, 200}) & 0xFF, kBackground & 0xFF) << "the description box's fill";
  EXPECT_NE(At({346, 60}), kPanelBar) << "the rounded right end leaves its corner";
  EXPECT_EQ(At({20, 111}), kPanelBorder) << "the description box's top edge runs to the open left side";
  EXPECT_NE(At({1, 200}), kPanelBorder) << "the open left side has no border";
}

TEST_F(PanelPicture, TwoSmallPanelsMeetAtTheCentre) {
  auto* left = Add<gmItemExtraInfoGizmiteSmall>("ExtraInfo1");
  auto* right = Add<gmItemExtraInfoGizmiteSmall>("ExtraInfo2");
  left->SetTheInfo("KEY_NULL", 2, 0, false, 1, true);
  right->SetTheInfo("KEY_NULL", 7, 2, false, 2, false);
  for (auto* panel : {left, right}) {
    panel->SetState(true);
    panel->Update(0.3f);
  }
  Draw([&] {
    left->Render();
    right->Render();
  });
  Save("panel-small");
  // Boxes from y 340 (row 108) down 190: the left one open on the left, the right one on the right.
  EXPECT_EQ(At({100, 109}), kPanelBorder) << "left box's top edge";
  EXPECT_EQ(At({540, 109}), kPanelBorder) << "right box's top edge";
  EXPECT_NE(At({1, 200}), kPanelBorder);
  EXPECT_NE(At({638, 200}), kPanelBorder);
  EXPECT_EQ(At({318, 200}), kPanelBorder) << "the left box closed at the centre line";
  EXPECT_EQ(At({321, 200}), kPanelBorder) << "the right box closed at the centre line";
  EXPECT_NE(At({315, 200}), kPanelBorder);
}

TEST_F(PanelPicture, TheControllerDiagramWithItsLegend) {
  diagram = new gmScreenControlConfigOptions;
  system.AddScreen("ControllerConfiguration", diagram);
  diagram->LoadResources();
  Draw([&] { diagram->RenderControllerConfig(); });
  Save("controller-diagram");
  // The picture spans x 60 to 316 and rows 188 to 348; its grips are the texture's grey body.
  const std::uint32_t grey = At({100, 300});
  EXPECT_NE(grey, kBackground & 0xFFFFFF) << "the pad is drawn";
  EXPECT_NE(At({20, 300}), grey) << "nothing left of the picture";
  // The legend's frame: top line at row 448 - 120.
  EXPECT_NE(At({340, 328}), kBackground & 0xFFFFFF) << "the frame's top line";
}

// In every language the diagram's labels stay on the screen: the ones that end at a button (right-aligned) must
// not run off the left edge, the others not off the right edge.
TEST_F(PanelPicture, TheControllerDiagramsLabelsStayOnTheScreenInEveryLanguage) {
  diagram = new gmScreenControlConfigOptions;
  system.AddScreen("ControllerConfiguration", diagram);
  diagram->LoadResources();
  for (const char* language : {"English", "French", "German", "Italian", "Spanish"}) {
    SCOPED_TRACE(language);
    const std::string name = std::string("Strings/") + language + ".txt";
    root.Write(name, ts::SampleDataFile(name));
    parlix::stringtable::StringTable table;
    ASSERT_TRUE(table.SerialiseFromFilename(name.c_str()));
    parlix::stringtable::SetDefaultStringTable(table);
    Draw([&] { diagram->RenderControllerConfig(); });
    Save((std::string("controller-diagram-") + language).c_str());
    parlix::stringtable::SetDefaultStringTable(english);
    int atTheEdges = 0;
    for (int y = 0; y < 448; ++y) {
      for (int x : {0, 1, 2, 637, 638, 639}) atTheEdges += At({x, y}) != (kBackground & 0xFFFFFF);
    }
    EXPECT_EQ(atTheEdges, 0) << "a label reaches the screen's edge";
  }
}

TEST_F(PanelPicture, TheAudioScreensSlidersShowTheVolumesAsNotches) {
  gmOptions::Startup();
  gmOptions::SetOptionFloat(gmOptions::NameFloat_MusicVolume, 0.25f);
  gmOptions::SetOptionFloat(gmOptions::NameFloat_EffectsVolume, 1.0f);
  auto* audio = new gmScreenAudioOptions;
  system.AddScreen("AudioSettings", audio);
  audio->SetRenderTargets(true, false);
  audio->SetSpeeds(4.0f, 4.0f);
  audio->LoadResources();
  ASSERT_TRUE(system.GoToScreen("AudioSettings", false));
  for (int i = 0; i < 10; ++i) system.Update(0.1f);
  ASSERT_EQ(audio->GetTransitionState(), feTransition_Active);
  Draw([&] { audio->Render(); });
  Save("audio-settings");
  audio->UnloadResources();
  gmOptions::Shutdown();
  // A notch's middle, in device rows counted from the top.
  const auto notch = [&](int row, int k) {
    const gmScreenInGMenu::Bar bar = audio->NotchBar(row, k);
    return std::array<int, 2>{static_cast<int>((bar.x1 + bar.x2) / 2.0f),
                              448 - static_cast<int>((bar.y1 + bar.y2) / 2.0f)};
  };
  constexpr std::uint32_t kNotchLit = 0x9B6521;
  constexpr std::uint32_t kNotchDark = 0x654B03;
  EXPECT_EQ(At(notch(0, 2)), kNotchLit) << "music 0.25: the third notch is lit";
  EXPECT_EQ(At(notch(0, 3)), kNotchDark) << "and the fourth is not";
  EXPECT_EQ(At(notch(1, 9)), kNotchLit) << "effects at full: all ten";
}

}  // namespace
