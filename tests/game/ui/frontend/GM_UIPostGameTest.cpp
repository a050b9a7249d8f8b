#include "game/ui/frontend/GM_UIPostGame.h"

#include "files/PK_File.h"
#include "files/PK_ZipFileDirectory.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/flow/level/GM_UberZipCommonManager.h"
#include "game/ui/frontend/GM_UISystem.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "game/ui/framework/FE_Screen.h"
#include "tests/support/TS_RenderDeviceState.h"
#include "tests/support/TS_SampleUI.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_ZipWriter.h"
#include "tools/texture/TL_QtfWriter.h"
#include "tools/texture/TL_TextureImages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The sample disc's common UI dictionary.
std::string CommonDictionary() {
  std::ifstream in(std::string(std::getenv("ROBOTS_SOURCE_DIR")) + "/data/userinterface/UIData/00Common.tmd",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class PostGame : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetRenderDeviceState();
    g_gxPS2_easyDualFieldEnabled = false;
    uberZipCommonManager::Startup();
    dbDictionaryManager::Startup(true);
    // As once the main archive is open: names read under a pushed directory are looked up with it.
    pkZipFileDirectory::GetDirectory().UseCurrentPath(true);
  }
  void TearDown() override {
    gmUISystem::Shutdown(true);
    uberZipCommonManager::RestoreDMABuffers();
    uberZipCommonManager::Shutdown();
    dbDictionaryManager::Shutdown();
    pkZipFileDirectory::GetDirectory().UseCurrentPath(false);
    device.reset();
    g_gxPS2_easyDualFieldEnabled = true;
    tsResetRenderDeviceState();
  }
  void Start() {
    device = std::make_unique<gxRenderDevicePS2>();
    device->Startup();
  }
  // The dictionary only in the loading screens' archive.
  void WriteLoadingArchive() {
    ts::WriteSampleUIFonts(disc);
    for (const tlNamedImage& image : tlUIImages()) {
      const std::vector<std::uint8_t> qtf = tlWriteQtf(tlEncodeQtf(image.image, tlQtfOptions()), false);
      disc.Write(image.name + ".qtf", std::string(qtf.begin(), qtf.end()));
    }
    for (const char* name : {"PostGame/PostGame.tmd", "PostGame/PostGame.tdb"}) {
      disc.Write(std::string("UserInterface/UIData/") + name,
                 ts::SourceFile(std::string("data/userinterface/UIData/") + name));
    }
    disc.Write(
        "gmd2.zip",
        ts::ZipWriter().Add("userinterface/UIData/00Common.tmd", CommonDictionary(), ts::ZipWriter::kDeflated).Build());
  }

  tsTempDataRoot disc;
  std::unique_ptr<gxRenderDevicePS2> device;
};

TEST_F(PostGame, StartsItsUIOverTheMemoryArchiveAndGivesTheMemoryBack) {
  ASSERT_FALSE(CommonDictionary().empty());
  Start();
  WriteLoadingArchive();
  gxRenderSurfaceBlurEffects::g_enableBlurEffects = true;
  const int words = g_drawListSizeInWords;
  gmUIPostGame postGame;
  postGame.Startup();
  EXPECT_FALSE(gxRenderSurfaceBlurEffects::g_enableBlurEffects);
  EXPECT_EQ(device->GetRenderValue(static_cast<gxRenderValue>(19)), 0.0f);
  gmUISystem* ui = gmUISystem::GetInstance();
  ASSERT_NE(ui, nullptr);
  // The sample's post-game UI opens on its picture screen.
  ASSERT_NE(ui->GetActiveScreen(), nullptr);
  EXPECT_EQ(*ui->GetActiveScreen()->GetName(), "BuyMe1");
  // The loan ends with the start-up.
  EXPECT_FALSE(uberZipCommonManager::IsBorrowed());
  EXPECT_EQ(g_stolenDMABufferMemory, nullptr);
  EXPECT_EQ(g_drawListSizeInWords, words);
  pkFile file;
  EXPECT_FALSE(file.Open("/UserInterface/UIData/00Common.tmd", "rb")) << "the archive went with the loan";

  // A frame draws the UI inside one device frame; the screen stays until it moves out, and the UI done, the
  // post-game ends with result 1.
  postGame.Render();
  EXPECT_TRUE(postGame.Update());
  EXPECT_EQ(postGame.GetExecutionState(), gmExecutor::State_Running);
  ui->SetTransitionOut();
  bool running = true;
  for (int frame = 0; frame < 60 && running; ++frame) running = postGame.Update();
  EXPECT_FALSE(running);
  EXPECT_EQ(postGame.GetExecutionState(), gmExecutor::State_Finished);
  postGame.Shutdown();
  EXPECT_EQ(gmUISystem::GetInstance(), nullptr);
}

TEST_F(PostGame, WithoutTheCommonDictionaryItIsFatal) {
  // No device: nothing is borrowed, the archive stays on the disc and the dictionary is looked for there.
  WriteLoadingArchive();
  EXPECT_EXIT(
      {
        gmUIPostGame postGame;
        postGame.Startup();
      },
      ::testing::ExitedWithCode(1), "the dictionary /UserInterface/UIData/00Common.tmd is missing");
}

}  // namespace
