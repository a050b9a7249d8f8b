// The game program booted from a disc image alone: with the image in the drive every file, the IOP's own
// reads of its modules and replacement image included, comes from the disc, and the data root is not needed.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// The game's pictures: from its first frame on (the refresh the run names), each picture once however many
// refreshes show it.
std::vector<std::string> GamePictures(const std::string& output) {
  const std::vector<std::string> hashes = tsFrameHashes(output);
  std::vector<std::string> pictures;
  const long start = tsGameStartRefresh(output);
  if (start < 0) return pictures;
  for (std::size_t at = static_cast<std::size_t>(start); at < hashes.size(); ++at) {
    if (pictures.empty() || pictures.back() != hashes[at]) pictures.push_back(hashes[at]);
  }
  return pictures;
}

}  // namespace

TEST(GameFinalMediaRun, ACopyOfTheSampleDiscBootsWithAnEmptyDataRootAndShowsWhatTheHostFilesShow) {
  const std::filesystem::path folder = ts::BuiltDisc();
  const std::filesystem::path disc = folder / "game.iso";
  ASSERT_TRUE(std::filesystem::exists(disc)) << disc;
  tsTempDataRoot empty;
  tsTempDataRoot elsewhere;
  const std::filesystem::path copy = std::filesystem::path(elsewhere.Folder()) / "copy.iso";
  std::filesystem::copy_file(disc, copy);
  const std::string emptyRoot = empty.Folder() + "/nothing";
  std::filesystem::create_directory(emptyRoot);
  const std::vector<std::string> frames = {"--no-intro", "--headless", "--frames", "520", "--frame-hash"};
  std::vector<std::string> fromDisc = {"--data-root", emptyRoot, "--disc-image", copy.string()};
  fromDisc.insert(fromDisc.end(), frames.begin(), frames.end());
  const tsGameRun run = tsRunGame(ROBOTS_GAME_PROGRAM, fromDisc);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Main archive \"gmd.zip\": open"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("String table \"Strings/English.txt\": "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Generic fatal error"), std::string::npos) << run.output;

  std::vector<std::string> fromHost = {"--data-root", folder.string(), "--host-files"};
  fromHost.insert(fromHost.end(), frames.begin(), frames.end());
  const tsGameRun host = tsRunGame(ROBOTS_GAME_PROGRAM, fromHost);
  EXPECT_EQ(host.status, 0) << host.output;
  // The disc loads more slowly than the host folder: the loading screen shows longer, then the game's pictures
  // are the same.
  const std::vector<std::string> discHashes = tsFrameHashes(run.output);
  const std::vector<std::string> hostHashes = tsFrameHashes(host.output);
  ASSERT_EQ(discHashes.size(), 520u) << run.output;
  ASSERT_EQ(hostHashes.size(), 520u) << host.output;
  std::vector<std::string> discGame = GamePictures(run.output);
  std::vector<std::string> hostGame = GamePictures(host.output);
  ASSERT_GT(discGame.size(), 100u);
  const std::size_t shown = std::min(discGame.size(), hostGame.size());
  discGame.resize(shown);
  hostGame.resize(shown);
  EXPECT_EQ(discGame, hostGame) << "the disc's game pictures are the host files' pictures";
}
