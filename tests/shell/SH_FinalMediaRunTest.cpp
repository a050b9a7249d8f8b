// The game program booted from a disc image alone: with the image in the drive every file, the IOP's own
// reads of its modules and replacement image included, comes from the disc, and the data root is not needed.
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(GameFinalMediaRun, ACopyOfTheSampleDiscBootsWithAnEmptyDataRoot) {
  const std::filesystem::path disc =
      std::filesystem::path(ROBOTS_GAME_PROGRAM).parent_path().parent_path() / "disc" / "game.iso";
  ASSERT_TRUE(std::filesystem::exists(disc)) << disc;
  tsTempDataRoot empty;
  tsTempDataRoot elsewhere;
  const std::filesystem::path copy = std::filesystem::path(elsewhere.Folder()) / "copy.iso";
  std::filesystem::copy_file(disc, copy);
  const std::string emptyRoot = empty.Folder() + "/nothing";
  std::filesystem::create_directory(emptyRoot);
  const tsGameRun run = tsRunGame(ROBOTS_GAME_PROGRAM, {"--data-root", emptyRoot, "--disc-image", copy.string()});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("String table: "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Generic fatal error"), std::string::npos) << run.output;
}
