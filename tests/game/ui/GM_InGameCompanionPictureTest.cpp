// The companion pick-up and exchange menus drawn through the console's render device with the sample disc's
// textures, fonts, texts and meta game: the pick-up menu's panel about the new companion above its rows, the
// exchange menu's two half panels meeting at the centre above its question.
#include "files/ST_StringTable.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/items/GM_ItemDummyFocus.h"
#include "game/ui/items/GM_ItemExtraInfo.h"
#include "game/ui/items/GM_ItemExtraInfoGizmiteSmall.h"
#include "game/ui/ingame/GM_ScreenInGGizmiteExchangeMenu.h"
#include "game/ui/ingame/GM_ScreenInGGizmitePickupMenu.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "tests/game/ui/framework/FE_TestUI.h"
#include "tests/support/TS_UIPicture.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_SampleUI.h"
#include "tests/support/TS_PanelPictureTextures.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// The sample meta game's companions: the 10th (cost 10, slot 1) picked up, the 44th (cost 20, slot 1) in R2.
constexpr std::uint64_t kCompanionPicture_New = 1ull << 24;
constexpr std::uint64_t kCompanionPicture_Old = 1ull << 43;

class InGameCompanionPicture : public ts::UIPicture {
 protected:
  void SetUp() override {
    ts::UIPicture::SetUp();
    ts::WriteSampleUIFonts(root);
    ts::WritePanelPictureTextures(root);
    UseEnglish(root);
    dbDictionaryManager::Startup(true);
    ts::WriteSampleMetaGame(root);
    gmMetaGame::Startup();
    gmMetaGameHeliantData* hero = gmMetaGame::GetEpisodeData()->GetHeliantData();
    hero->SetHeliant(0);
    for (int slot = 0; slot < 4; ++slot) hero->AttachGizmite(slot, 0);
    hero->AttachGizmite(1, kCompanionPicture_Old);
    gmMetaGame::GetProgressData()->UnlockGizmite(kCompanionPicture_New);
    gxxFontManager::Startup("/fonts", true);
    archive = std::make_unique<gmTextureArchive>();
    system.SetDevice(device.get());
    gxImmediate::SetDevice(device.get());
  }
  void TearDown() override {
    for (feScreen* screen : loaded) screen->UnloadResources();
    system.DeleteAllScreens();
    gxxFontManager::Shutdown();
    gxxFontManager::Startup("", true);
    archive.reset();
    gmMetaGame::Shutdown();
    dbDictionaryManager::Shutdown();
    ts::UIPicture::TearDown();
  }
  // The menu under its name with its focus and panels, loaded as the UI data makes it.
  template <class Screen>
  Screen* Add(const std::string& name, std::initializer_list<std::pair<const char*, feItem*>> panels) {
    auto* screen = new Screen;
    system.AddScreen(name, screen);
    auto* focus = new gmItemDummyFocus;
    focus->Initialise(screen, screen->AddItem("Focus", focus));
    for (const auto& [itemName, panel] : panels) panel->Initialise(screen, screen->AddItem(itemName, panel));
    screen->SetDefaultFocusedItemName("Focus");
    screen->SetSpeeds(4.0f, 4.0f);
    screen->LoadResources();
    loaded.push_back(screen);
    return screen;
  }
  // Frames until the screen is fully in and its panels have slid in.
  void Settle(feScreen* screen) {
    ASSERT_TRUE(system.GoToScreen(*screen->GetName(), false));
    for (int i = 0; i < 10; ++i) system.Update(0.1f);
    ASSERT_EQ(screen->GetTransitionState(), feTransition_Active);
  }
  void Draw(feScreen* screen) {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    screen->Render();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }

  tsTempDataRoot root;
  feTest::Factories factories;
  feSystem system{&factories.items, &factories.screens};
  std::unique_ptr<gmTextureArchive> archive;
  std::vector<feScreen*> loaded;
};

// The tab and box colours through the white parts of their textures, red in the lowest byte.
constexpr std::uint32_t kCompanionPicture_PanelBar = 0x9B6521;
constexpr std::uint32_t kCompanionPicture_PanelBorder = 0xEBB771;

TEST_F(InGameCompanionPicture, ThePickupMenuShowsTheNewCompanionsPanelAboveItsRows) {
  auto* panel = new gmItemExtraInfo;
  auto* menu = Add<gmScreenInGGizmitePickupMenu>("GizmitePickupMenu", {{"ExtraInfo", panel}});
  Settle(menu);
  ASSERT_EQ(panel->GetSlideState(), gmItemExtraInfo::Slide_Shown);
  Draw(menu);
  Save("companion-pickup");
  EXPECT_FALSE(panel->HasPageIcons()) << "no page icons on the in-game companion menus";
  EXPECT_EQ(At({200, 60}), kCompanionPicture_PanelBar) << "the panel's tab";
  EXPECT_EQ(At({300, 109}), kCompanionPicture_PanelBorder) << "its box's top edge";
  EXPECT_EQ(At({100, 276}), kCompanionPicture_PanelBorder) << "its box's bottom edge, 170 below its top";
  // The two rows (the slot's and the headquarters') below the panel, clear of it: the menu has no title bar.
  EXPECT_EQ(At({400, 292}), kBackground & 0xFFFFFF);
  EXPECT_EQ(At({400, 323}), kCompanionPicture_PanelBar) << "the first row's bar";
  EXPECT_EQ(At({400, 363}), kCompanionPicture_PanelBar) << "the second row's bar";
}

TEST_F(InGameCompanionPicture, TheExchangeMenuShowsBothCompanionsSideBySide) {
  auto* left = new gmItemExtraInfoGizmiteSmall;
  auto* right = new gmItemExtraInfoGizmiteSmall;
  auto* menu =
      Add<gmScreenInGGizmiteExchangeMenu>("GizmiteExchangeMenu", {{"ExtraInfo1", left}, {"ExtraInfo2", right}});
  gmScreenInGGizmitePickupMenu::m_Selection = 1;
  Settle(menu);
  Draw(menu);
  Save("companion-exchange");
  EXPECT_EQ(At({100, 109}), kCompanionPicture_PanelBorder) << "the left box's top edge";
  EXPECT_EQ(At({540, 109}), kCompanionPicture_PanelBorder) << "the right box's top edge";
  EXPECT_EQ(At({320, 200}), kCompanionPicture_PanelBorder) << "where the two boxes meet";
  // The question's title bar above the panels, its two rows below them.
  EXPECT_EQ(At({300, 67}), kCompanionPicture_PanelBar);
  EXPECT_EQ(At({300, 92}), kBackground & 0xFFFFFF);
  EXPECT_EQ(At({320, 300}), kBackground & 0xFFFFFF);
  EXPECT_EQ(At({400, 323}), kCompanionPicture_PanelBar);
}

}  // namespace
