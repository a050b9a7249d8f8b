// The game's picture as a player sees it: both fields of every frame hold the scene (the display mixes each
// line with the next, so a field left with only the sky shows everywhere as a washed-out scene).
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A frame of the sample level after its fade-in: the walker standing among the boxes, the birds above.
constexpr const char* kFrames = "400";
constexpr const char* kShot = "390";

struct Point {
  int x, y;
  std::uint32_t rgb;
  const char* what;
};

TEST(GamePicture, BothFieldsOfTheSampleLevelsFramesAreWhole) {
  tsTempDataRoot folder;
  const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --headless --frames " + kFrames + " --screenshot " + kShot + " 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  tlImage picture;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/screenshot-" + kShot + ".png", picture));
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 448);
  // Each pair: a line and the next, so one from each field. With a field of sky the ground would show pale blue
  // (0xA0B4C8) and the box blue-grey (0x607487).
  const Point points[] = {
      {100, 420, 0xF8F8F8, "ground"},          {100, 421, 0xF8F8F8, "ground"},
      {600, 400, 0xF8F8F8, "ground"},          {600, 401, 0xF8F8F8, "ground"},
      {500, 370, 0x787878, "the right box"},   {500, 371, 0x787878, "the right box"},
      {320, 100, 0x487098, "sky"},             {320, 101, 0x487098, "sky"},
      {272, 202, 0x101820, "the walker's head"}, {272, 203, 0x101820, "the walker's head"},
      {262, 230, 0x787878, "the walker's body"}, {262, 231, 0x787878, "the walker's body"},
      {120, 125, 0x787878, "a bird"},          {120, 126, 0x787878, "a bird"},
  };
  for (const Point& p : points) {
    EXPECT_EQ(picture.At(p.x, p.y) & 0xFFFFFF, p.rgb) << p.what << " at " << p.x << "," << p.y << ": 0x" << std::hex
                                                      << (picture.At(p.x, p.y) & 0xFFFFFF);
  }
}

}  // namespace
