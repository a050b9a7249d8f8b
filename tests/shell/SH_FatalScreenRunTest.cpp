// A fatal error in a headless run of the game program with the fatal screen switched on: nobody can answer
// the dialog, so it takes "Exit Program" and the program ends with status 1 instead of waiting for ever.
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/font/TL_FontImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

TEST(GameFatalScreenRun, AHeadlessDialogExitsWithStatus1) {
  const std::filesystem::path disc = std::filesystem::path(ROBOTS_GAME_PROGRAM).parent_path().parent_path() / "disc";
  ASSERT_TRUE(std::filesystem::exists(disc / "gmd.zip")) << disc;
  tsTempDataRoot root;
  for (const char* name : {"gmd.zip", "sounde.zip", "IOP"}) {
    std::filesystem::copy(disc / name, std::filesystem::path(root.Folder()) / name,
                          std::filesystem::copy_options::recursive);
  }
  // The sample font, which the device loads once it runs, with a glyph code outside 8 bits.
  tlFontSet set;
  set.textureName = "fonts/Sample";
  tlFontGlyph glyph;
  glyph.code = 300;
  set.glyphs.push_back(glyph);
  root.Write("fonts/Sample.vbn", tlWriteFontSet(set, true, 2.0f));
  const std::string update = "cd '" + root.Folder() + "' && zip -q gmd.zip fonts/Sample.vbn";
  ASSERT_EQ(std::system(update.c_str()), 0) << update;

  const tsGameRun run = tsRunGame(ROBOTS_GAME_PROGRAM, {"--headless", "--host-files", "--data-root", root.Folder(),
                                                        "--fatal-screen", "--frames", "4000"});
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("Bad data in /fonts/Sample.vbn"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Exiting program..."), std::string::npos) << run.output;
}
