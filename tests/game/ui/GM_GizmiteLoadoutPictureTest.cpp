// The companion-robot loadout's texts drawn through the console's render device with the sample disc's font
// and English texts: the slot labels in their two columns, an empty slot in grey, the overload warning in red
// above the load caption.
#include "files/ST_StringTable.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/ui/screens/GM_ScreenPrGRingGizmiteButtonSelect.h"
#include "game/ui/screens/GM_ScreenPrGRingGizmiteSelect.h"
#include "game/ui/room/GM_UIGizmiteEffects.h"
#include "game/ui/frontend/GM_UITempData.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "tests/support/TS_UIPicture.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_SampleUI.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/font/TL_FontImages.h"
#include "tools/texture/TL_RoomEffectImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class LoadoutPicture : public ts::UIPicture {
 protected:
  void SetUp() override {
    ts::UIPicture::SetUp();
    ts::WriteSampleFonts(root, {"6mill_col"});
    // The room's textures, the pips' "tabby" among them.
    for (const tlNamedImage& image : tlRoomEffectImages()) {
      const std::vector<std::uint8_t> bytes = tlWriteQtf(tlEncodeQtf(image.image, tlQtfOptions()), false);
      root.Write(image.name + ".qtf", std::string(bytes.begin(), bytes.end()));
      // The archive looks a texture up by its upper-case name in its model-texture folder, the root here.
      if (image.name == "Textures/Tabby") root.Write("TABBY.qtf", std::string(bytes.begin(), bytes.end()));
    }
    UseEnglish(root);
    gxxFontManager::Startup("/fonts", true);
    archive = std::make_unique<gmTextureArchive>();
    system.SetDevice(device.get());
    gxImmediate::SetDevice(device.get());
    for (int b : {5, 6}) saved.push_back(Record(b));
  }
  void TearDown() override {
    gmUITempData::m_Slot = gmUITempData::c_noSlot;
    gmMetaGame::GetProgressData()->ClearData();
    Record(5) = saved[0];
    Record(6) = saved[1];
    gmMetaGame::GetEpisodeData()->GetHeliantData()->ClearData();
    system.DeleteAllScreens();
    gxxFontManager::Shutdown();
    gxxFontManager::Startup("", true);
    gxImmediate::SetDevice(nullptr);
    archive.reset();
    ts::UIPicture::TearDown();
  }
  static gmMetaGameGizmiteStaticData& Record(int bit) {
    return const_cast<gmMetaGameGizmiteStaticData&>(
        *gmMetaGame::GetStaticData()->GetGizmiteStaticData(std::uint64_t{1} << bit));
  }
  void Draw(const std::function<void()>& draw) {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
    draw();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }
  // Whether any pixel of the span differs from the background.
  static bool Drawn(int x0, int x1, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (At({x, y}) != (kBackground & 0xFFFFFF)) return true;
      }
    }
    return false;
  }

  // The largest green value in the span.
  static std::uint32_t Brightest(int x0, int x1, int y0, int y1) {
    std::uint32_t most = 0;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) most = std::max(most, (At({x, y}) >> 8) & 0xFFu);
    }
    return most;
  }

  tsTempDataRoot root;
  feSystem system{nullptr, nullptr};
  std::vector<gmMetaGameGizmiteStaticData> saved;
  std::unique_ptr<gmTextureArchive> archive;
};

TEST_F(LoadoutPicture, LabelsStandInTheirColumnsAndTheOverloadShowsAboveTheLoad) {
  Record(5).m_name = "KEY_GIZMITE_28";
  Record(5).m_powerCost = 40;
  Record(6).m_name = "KEY_GIZMITE_45";
  Record(6).m_powerCost = 50;
  gmMetaGameHeliantData& hero = *gmMetaGame::GetEpisodeData()->GetHeliantData();
  hero.SetHeliant(1);
  hero.AttachGizmite(0, std::uint64_t{1} << 5);
  hero.AttachGizmite(3, std::uint64_t{1} << 6);
  hero.DettachGizmite(1);
  hero.DettachGizmite(2);
  auto* screen = new gmScreenPrGRingGizmiteButtonSelect;
  system.AddScreen(gmScreenPrGRingGizmiteButtonSelect::c_screenName, screen);
  screen->LoadResources();
  system.GoToScreen(gmScreenPrGRingGizmiteButtonSelect::c_screenName, false);
  ASSERT_TRUE(screen->IsOverPower()) << "90 on a character that carries 80";
  Draw([&] { screen->Render(); });
  Save("gizmite-loadout");
  screen->UnloadResources();
  // Device rows count down from the top of the 448-row frame: a text placed at y hangs below row 448 - y.
  EXPECT_TRUE(Drawn(60, 110, 448 - 305, 448 - 305 + 30)) << "R1's label from x 60";
  EXPECT_FALSE(Drawn(0, 59, 448 - 305, 448 - 305 + 30)) << "and nothing left of it";
  EXPECT_TRUE(Drawn(400, 452, 448 - 369, 448 - 369 + 30)) << "L2's label ends at x 452";
  EXPECT_FALSE(Drawn(453, 470, 448 - 369, 448 - 369 + 30)) << "and nothing right of it";
  EXPECT_TRUE(Drawn(60, 110, 448 - 241, 448 - 241 + 30)) << "R2 empty";
  EXPECT_TRUE(Drawn(200, 312, 448 - 55, 448 - 55 + 30)) << "the overload warning";
  EXPECT_TRUE(Drawn(200, 312, 448 - 109, 448 - 109 + 25)) << "the load caption";
  // The warning is red, an empty slot's label grey, a robot's white.
  std::uint32_t red = 0;
  for (int x = 150; x < 360 && red == 0; ++x) {
    for (int y = 448 - 55; y < 448 - 55 + 30 && red == 0; ++y) {
      const std::uint32_t c = At({x, y});
      if ((c & 0xFF) > 0x70 && ((c >> 8) & 0xFF) < 0x50) red = c;
    }
  }
  EXPECT_NE(red, 0u) << "a red pixel in the warning";
  EXPECT_LT(Brightest(60, 160, 448 - 241, 448 - 241 + 30), 0x70u) << "an empty slot's label is dim grey";
  EXPECT_GT(Brightest(60, 160, 448 - 305, 448 - 305 + 30), 0xC0u) << "a robot's label is white";
}

TEST_F(LoadoutPicture, TheRobotsNameDescriptionAndFourPipsBesideTheCaption) {
  Record(5).m_name = "KEY_GIZMITE_28";
  Record(5).m_powerCost = 40;
  Record(5).m_slot = 0;
  Record(5).m_team = 1;
  Record(5).m_equipInHQ = true;
  gmMetaGame::GetEpisodeData()->GetHeliantData()->SetHeliant(0);
  gmMetaGame::GetProgressData()->UnlockGizmite(std::uint64_t{1} << 5);
  // The console without a room: it only tells the screen which robot is highlighted.
  gmUIGizmiteEffects console;
  auto* screen = new gmScreenPrGRingGizmiteSelect;
  system.AddScreen(gmScreenPrGRingGizmiteSelect::c_screenName, screen);
  screen->LoadResources();
  gmUITempData::m_Slot = 0;
  system.GoToScreen(gmScreenPrGRingGizmiteSelect::c_screenName, false);
  ASSERT_EQ(screen->GetSelected(), std::uint64_t{1} << 5);
  // The ring screens lay out a screen 512 wide: here it stands centred in the frame, its foot 60 rows up, so
  // that a layout point (x, y) lands on device pixel (x + 64, 388 - y).
  Draw([&] {
    gxImmediate::g_customInputRange = {-64.0f, -60.0f, 576.0f, 388.0f};
    gxImmediate::SetCoordinateRange(gxImmediate::Custom, gxImmediate::Display);
    screen->Render();
  });
  Save("gizmite-choice");
  screen->UnloadResources();
  system.DeleteAllScreens();
  EXPECT_TRUE(Drawn(64 + 200, 64 + 312, 388 - 128, 388 - 128 + 30)) << "the name";
  EXPECT_TRUE(Drawn(64 + 40, 64 + 472, 388 - 64, 388 - 64 + 20)) << "the description";
  EXPECT_FALSE(Drawn(0, 64 + 30, 388 - 64, 388 - 64 + 20)) << "which fits the layout's width";
  // Four pips 40 wide from y -18 to 0 after the caption, the whole row centred on x 256: the pips are the
  // one run of drawn pixels wider than a glyph on the row 9 above their foot.
  int first = -1;
  int last = -1;
  int runStart = -1;
  for (int x = 0; x <= 640; ++x) {
    const bool drawn = x < 640 && At({x, 388 + 9}) != (kBackground & 0xFFFFFF);
    if (drawn && runStart < 0) runStart = x;
    if (!drawn && runStart >= 0) {
      if (x - runStart > 30) {
        first = runStart;
        last = x - 1;
      }
      runStart = -1;
    }
  }
  ASSERT_GE(first, 0) << "no pips";
  EXPECT_NEAR(last + 1 - first, 160, 1) << "four pips of 40";
  // Light blue (red 19, green 241, blue 255) added over the grey through the bright half of "tabby".
  EXPECT_EQ(At({first + 20, 388 + 4}), 0xFFFF51u) << "blue, green and red in the frame's byte order";
  EXPECT_TRUE(Drawn(64 + 40, first - 16, 388, 388 + 20)) << "the caption before them";
  int captionStart = -1;
  for (int x = 0; x < first && captionStart < 0; ++x) {
    if (Drawn(x, x, 388, 388 + 20)) captionStart = x;
  }
  EXPECT_NEAR((captionStart + last + 1) / 2.0f, 64 + 256, 3.0f) << "caption and pips centred together";
}

}  // namespace
