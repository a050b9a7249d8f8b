// The sample level as the whole picture shows it: split four ways for four players, for 600 refreshes, each
// quarter its own player's view of the level; and at 50 Hz (a disc with "PAL.TXT") centred in the picture the
// television shows, its black margins alike left and right, top and bottom.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr std::uint32_t kSky = 0xB8D8F0;     // the sky dome's horizon colour, in the level's fog
constexpr std::uint32_t kGround = 0xF8E8D8;  // the ground as the Sun lights it

int Count(const tlImage& picture, int left, int top, int right, int bottom, std::uint32_t rgb) {
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if ((picture.At(x, y) & 0xFFFFFF) == rgb) ++count;
  return count;
}

bool BlackColumn(const tlImage& picture, int x) {
  for (int y = 0; y < picture.height; ++y)
    if ((picture.At(x, y) & 0xFFFFFF) != 0) return false;
  return true;
}

bool BlackRow(const tlImage& picture, int y) {
  for (int x = 0; x < picture.width; ++x)
    if ((picture.At(x, y) & 0xFFFFFF) != 0) return false;
  return true;
}

TEST(ViewsPicture, FourPlayersSeeTheLevelInFourQuartersFor600Refreshes) {
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  tsTempDataRoot copy;
  ASSERT_EQ(tsCopyDiscWithChanges(disc, copy.Folder(), {{"configs/0_defs.tmd", "\"numPlayers\" 1", "\"numPlayers\" 4"}}),
            "");
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(ts::GameOnDiscCopyCommand(copy) +
                                        " --frames 1000 --game-screenshot 600 2>&1",
                                    output),
            0)
      << output;
  EXPECT_EQ(output.find("out of display-list blocks"), std::string::npos) << output;
  {
    tlImage picture;
    ASSERT_TRUE(tlReadPng(copy.Folder() + "/game-screenshot-600.png", picture)) << output;
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 448);
    // Each quarter (320 × 224) is a view of the level: the sky over a good part of it, and the level's boxes,
    // ramps and creatures below it. Player 0's view, top left, stands behind the robot on the sand.
    for (int quarter = 0; quarter < 4; ++quarter) {
      SCOPED_TRACE(quarter);
      const int left = (quarter % 2) * 320, top = (quarter / 2) * 224;
      const int area = 320 * 224;
      const int sky = Count(picture, left, top, left + 320, top + 224, kSky);
      const int black = Count(picture, left, top, left + 320, top + 224, 0);
      EXPECT_GT(sky, area / 5);
      EXPECT_GT(area - sky - black, area / 20) << "the level under the sky";
    }
    // About half the sand in player 0's view lies in the circle shadows of its robot and the soldier beside it,
    // which the ecosystem's shadow texture, drawn ahead of view 0's camera, lays on the ground.
    EXPECT_GT(Count(picture, 0, 0, 320, 224, kGround), 320 * 224 / 20) << "the sand round player 0's robot";
  }
}

TEST(ViewsPicture, At50HzTheLevelSitsInTheMiddleOfThePicture) {
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  tsTempDataRoot copy;
  std::filesystem::copy(disc / "GMD", std::filesystem::path(copy.Folder()) / "GMD",
                        std::filesystem::copy_options::recursive);
  std::ofstream(copy.Folder() + "/GMD/PAL.TXT") << "PAL\n";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(ts::GameOnDiscCopyCommand(copy) + " --frames 500 --game-screenshot 200 2>&1",
                                    output),
            0)
      << output;
  tlImage picture;
  ASSERT_TRUE(tlReadPng(copy.Folder() + "/game-screenshot-200.png", picture)) << output;
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 512) << "a 50 Hz picture";
  int left = 0, right = 0, top = 0, bottom = 0;
  while (left < picture.width && BlackColumn(picture, left)) ++left;
  while (right < picture.width && BlackColumn(picture, picture.width - 1 - right)) ++right;
  while (top < picture.height && BlackRow(picture, top)) ++top;
  while (bottom < picture.height && BlackRow(picture, picture.height - 1 - bottom)) ++bottom;
  ASSERT_LT(left, picture.width) << "the level shows";
  EXPECT_LE(std::abs(left - right), 2) << left << " left, " << right << " right";
  EXPECT_LE(std::abs(top - bottom), 2) << top << " top, " << bottom << " bottom";
  // The game's 448 lines but the three the display drops at the foot, all of them shown.
  EXPECT_EQ(picture.height - top - bottom, 445);
}

}  // namespace
