// The game program playing the sample level headless: the left stick pushed from frame 60 walks the walker
// and the camera behind it, so the ground and boxes move where a run without the push keeps them still; the
// level is heard; two runs print the same hashes and write the same sound.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"
#include "tools/texture/TL_QtfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct LevelRun {
  int status = -1;
  std::string output;
  std::vector<std::string> hashLines;
  std::string wav;
};

LevelRun RunLevel(const tsTempDataRoot& folder, const std::string& flags) {
  const std::string command =
      "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --no-intro " + flags + " 2>&1";
  LevelRun run;
  run.status = testsupport::RunCommand(command, run.output);
  run.hashLines = testsupport::LinesStartingWith(run.output, "frame ");
  std::ifstream in(folder.Folder() + "/level.wav", std::ios::binary);
  run.wav.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

// Pixels that differ below the sky, where the ground and the boxes are.
int GroundDifference(const tlImage& a, const tlImage& b) {
  int differing = 0;
  for (int y = b.height * 2 / 3; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) differing += a.At(x, y) != b.At(x, y);
  return differing;
}

// Pictures counted from the game's first frame: 137 and 167 are the game's frames 68 and 83, while it walks.
const char kFlags[] =
    "--headless --frames 480 --frame-hash --audio-out level.wav --game-screenshot 137 --game-screenshot 167";

TEST(GameLevelRun, TheLeftStickWalksTheWalkerAndTheLevelIsHeardAlikeInEveryRun) {
  tsTempDataRoot pushed;
  tsTempDataRoot again;
  tsTempDataRoot still;
  for (const tsTempDataRoot* folder : {&pushed, &again}) folder->Write("walk.pad", "60 0 - 128 128 255 128\n");
  const LevelRun first = RunLevel(pushed, std::string(kFlags) + " --pad-script walk.pad");
  const LevelRun second = RunLevel(again, std::string(kFlags) + " --pad-script walk.pad");
  const LevelRun quiet = RunLevel(still, kFlags);
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_EQ(second.status, 0) << second.output;
  ASSERT_EQ(quiet.status, 0) << quiet.output;
  EXPECT_EQ(first.hashLines.size(), 480u);
  EXPECT_EQ(first.hashLines, second.hashLines);
  EXPECT_TRUE(first.wav == second.wav) << "two runs write the same sound";

  // The level's hum and music in the second half of the run.
  ASSERT_GT(first.wav.size(), 44u);
  int loudest = 0;
  for (std::size_t at = 44 + (first.wav.size() - 44) / 2; at + 1 < first.wav.size(); at += 2) {
    const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(first.wav[at]) |
                                                  static_cast<std::uint8_t>(first.wav[at + 1]) << 8);
    loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  }
  EXPECT_GT(loudest, 1000) << "not silent";

  tlImage walked137, walked167, still167;
  ASSERT_TRUE(tlReadPng(pushed.Folder() + "/game-screenshot-137.png", walked137));
  ASSERT_TRUE(tlReadPng(pushed.Folder() + "/game-screenshot-167.png", walked167));
  ASSERT_TRUE(tlReadPng(still.Folder() + "/game-screenshot-167.png", still167));
  EXPECT_GT(GroundDifference(walked137, walked167), 2000) << "the ground moves past as it walks";
  EXPECT_GT(GroundDifference(walked167, still167), 2000) << "it walked where the still run stands";
}

}  // namespace
