// The character ring's own texts drawn through the console's render device with the sample disc's fonts and
// English table: the hero's name at the left and the four stat captions centred down the 512-wide layout.
#include "files/ST_StringTable.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/items/GM_ItemExtraInfoHeliant.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/screens/GM_ScreenPrGRing.h"
#include "game/ui/screens/GM_ScreenPrGRingCharacterSelect.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "tests/game/ui/framework/FE_TestUI.h"
#include "tests/support/TS_UIPicture.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_SampleUI.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

class PrGRingPicture : public ts::UIPicture {
 protected:
  void SetUp() override {
    ts::UIPicture::SetUp();
    ts::WriteSampleFonts(root, {"6mill", "deckfont", "6mill_col"});
    UseEnglish(root);
    gxxFontManager::Startup("/fonts", true);
    archive = std::make_unique<gmTextureArchive>();
    system.SetDevice(device.get());
    gxImmediate::SetDevice(device.get());
  }
  void TearDown() override {
    if (loaded != nullptr) loaded->UnloadResources();
    system.DeleteAllScreens();
    gmMetaGame::GetEpisodeData()->GetHeliantData()->ClearData();
    gxxFontManager::Shutdown();
    gxxFontManager::Startup("", true);
    archive.reset();
    ts::UIPicture::TearDown();
  }
  // The screen under the name with a help line (and the hero panel), loaded.
  void Load(feScreen* screen, const char* name, bool panel) {
    system.AddScreen(name, screen);
    screen->AddItem("HelpText", new gmItemHelpText);
    if (panel) screen->AddItem("ExtraInfo", new gmItemExtraInfoHeliant);
    screen->LoadResources();
    loaded = screen;
  }
  void Draw(const std::function<void()>& draw) {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    draw();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }
  // Light pixels (every channel above 0xC0) in the box of device rows.
  static int Light(int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t p = At({x, y});
        count += ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
      }
    }
    return count;
  }

  tsTempDataRoot root;
  feTest::Factories factories;
  feSystem system{&factories.items, &factories.screens};
  std::unique_ptr<gmTextureArchive> archive;
  feScreen* loaded = nullptr;
};

TEST_F(PrGRingPicture, TheHeroNameStandsLeftAndTheStatCaptionsAreCentredDownTheLayout) {
  auto* heroes = new gmScreenPrGRingCharacterSelect;
  Load(heroes, "CharacterSelectRing", true);
  ASSERT_EQ(heroes->GetShownName(), "BRISKO");
  Draw([&] { heroes->Render(); });
  Save("character-ring-texts");
  // Texts hang down from their points, y measured up: the name at (0, 64) from device row 384 at the left.
  EXPECT_GT(Light(0, 384, 120, 416), 30) << "the name";
  EXPECT_EQ(Light(0, 340, 640, 384), 0) << "nothing above it";
  EXPECT_EQ(Light(130, 384, 640, 448), 0) << "nothing right of it";
  // The captions at y 248, 312, 376, 440 up: from device rows 200, 136, 72, 8, centred on x 256.
  for (int row : {200, 136, 72, 8}) {
    SCOPED_TRACE(row);
    const int ink = Light(176, row, 336, row + 32);
    EXPECT_GT(ink, 20) << "a caption";
    EXPECT_GT(Light(176, row, 256, row + 32), ink / 4) << "ink on both sides of x 256";
    EXPECT_GT(Light(256, row, 336, row + 32), ink / 4);
    EXPECT_EQ(Light(0, row, 170, row + 32) + Light(340, row, 640, row + 32), 0) << "centred, nothing beyond";
  }
}

}  // namespace
