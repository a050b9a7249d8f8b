// A fatal error in a headless run of the game program with the fatal screen switched on: nobody can answer
// the dialog, so it takes "Exit Program" and the program ends with status 1 instead of waiting for ever,
// leaving the screenshot asked for with the dialog on it.
#include "graphics/device/GX_FatalErrorScreen.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

TEST(GameFatalScreenRun, AHeadlessDialogExitsWithStatus1) {
  // The game's files lie in the data root's folder GMD/.
  const std::filesystem::path disc = ts::BuiltDisc() / "GMD";
  ASSERT_TRUE(std::filesystem::exists(disc / "gmd.zip")) << disc;
  tsTempDataRoot root;
  const std::filesystem::path gmd = std::filesystem::path(root.Folder()) / "GMD";
  std::filesystem::create_directory(gmd);
  for (const char* name : {"gmd.zip", "sounde.zip", "IOP"}) {
    std::filesystem::copy(disc / name, gmd / name, std::filesystem::copy_options::recursive);
  }
  // The walker, which the animation manager loads as the level starts, cut off among its nodes inside its file.
  const std::string update = "cd '" + gmd.string() + "' && unzip -q gmd.zip animation/Walker.zip && " +
                             "cd animation && unzip -q Walker.zip && truncate -s 3000 Walker.gbin && " +
                             "zip -q Walker.zip Walker.gbin && cd .. && zip -q gmd.zip animation/Walker.zip";
  ASSERT_EQ(std::system(update.c_str()), 0) << update;

  // Screenshots go to the working folder: the run's own.
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(root.Folder());
  const tsGameRun run =
      tsRunGame(ROBOTS_GAME_PROGRAM, {"--no-intro", "--headless", "--host-files", "--data-root", root.Folder(),
                                      "--fatal-screen", "--frames", "4000", "--screenshot", "3999"});
  std::filesystem::current_path(here);
  EXPECT_EQ(run.status, 1) << run.output;
  tlImage picture;
  ASSERT_TRUE(tlReadPng(root.Folder() + "/screenshot-3999.png", picture));
  // The fatal error's colour around the text (five bits a channel: the game's frames are 16-bit), the
  // console's light grey in the report's first row, blended over it by the interlaced frames and widened from
  // the game's 512-pixel lines to the television's picture.
  const std::uint32_t colour = gxPS2Internal_DialogColour(3) & 0xF8F8F8;
  EXPECT_EQ(picture.At(600, 400) & 0xFFFFFF, colour);
  const unsigned textGreen = (colour >> 8 & 0xFF) + 0x40;
  int text = 0;
  for (int y = 44; y < 62; ++y)
    for (int x = 29; x < 200; ++x) text += (picture.At(x, y) >> 8 & 0xFF) > textGreen;
  EXPECT_GT(text, 50);
  EXPECT_NE(run.output.find("scene data Walker.gbin"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Exiting program..."), std::string::npos) << run.output;
}
