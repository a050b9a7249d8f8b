// The game program over a copy of the sample disc whose configuration names the level directory: the
// meta game takes the configuration's "levelDirectory" before the episode's own, so naming the sample
// episode's directory shows the same game, and naming one that holds no level shows another.
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A copy of the disc's GMD/ folder below `root`, its configuration's "levelDirectory" set to `directory`.
void CopyDiscWithLevelDirectory(const std::filesystem::path& disc, const std::string& root,
                                const std::string& directory) {
  const std::filesystem::path copy = std::filesystem::path(root) / "GMD";
  std::filesystem::copy(disc / "GMD", copy, std::filesystem::copy_options::recursive);
  std::string config = ts::SampleDataFile("configs/0_defs.tmd");
  const std::string from = "\"levelDirectory\" \"\"";
  const std::size_t at = config.find(from);
  ASSERT_NE(at, std::string::npos);
  config.replace(at, from.size(), "\"levelDirectory\" \"" + directory + "\"");
  const std::filesystem::path stage = std::filesystem::path(root) / "stage";
  std::filesystem::create_directories(stage / "configs");
  std::ofstream(stage / "configs/0_defs.tmd", std::ios::binary) << config;
  const std::string command =
      "cd '" + stage.string() + "' && zip -q '" + (copy / "gmd.zip").string() + "' configs/0_defs.tmd";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::vector<std::string> Hashes(const std::string& root) {
  const tsGameRun run = tsRunGame(ROBOTS_GAME_PROGRAM, {"--no-intro", "--data-root", root, "--host-files", "--headless",
                                                        "--frames", "240", "--frame-hash"});
  EXPECT_EQ(run.status, 0) << run.output;
  return tsFrameHashes(run.output);
}

}  // namespace

TEST(GameLevelDirectoryRun, TheConfiguredDirectoryComesBeforeTheEpisodes) {
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  tsTempDataRoot sample;
  tsTempDataRoot nowhere;
  CopyDiscWithLevelDirectory(disc, sample.Folder(), "Levels/Sample/");
  CopyDiscWithLevelDirectory(disc, nowhere.Folder(), "Levels/Nowhere/");
  const std::vector<std::string> original = Hashes(disc.string());
  ASSERT_EQ(original.size(), 240u);
  EXPECT_EQ(Hashes(sample.Folder()), original) << "the sample episode's own directory";
  // No level there: the level's geometry is missing, which stops the game.
  const tsGameRun run = tsRunGame(ROBOTS_GAME_PROGRAM, {"--no-intro", "--data-root", nowhere.Folder(), "--host-files",
                                                        "--headless", "--frames", "240", "--frame-hash"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Could not load main static scene geometry\n\nFilename: "
                            "Levels/Nowhere/Geometry/geometry.graph"),
            std::string::npos)
      << run.output;
}
