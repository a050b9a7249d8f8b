// The game's picture as a player sees it: both fields of every frame hold the scene (the display mixes each
// line with the next, so a field left with only the sky shows everywhere as a washed-out scene), and the 2-D
// text is drawn once into the shown picture, so its strokes are whole on consecutive lines.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A frame of the sample scene's walk, its console text and its sample-font line.
constexpr const char* kFrames = "2600";
constexpr const char* kShot = "2590";

struct Point {
  int x, y;
  std::uint32_t rgb;
  const char* what;
};

TEST(GamePicture, BothFieldsOfTheSampleScenesFramesAndTheTextAreWhole) {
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
      {40, 38, 0x000000, "console text box"},  {40, 39, 0x000000, "console text box"},
      {82, 36, 0xF8E080, "console text ink"},  {82, 37, 0xF8E080, "console text ink"},
      {84, 340, 0x101828, "sample font edge"}, {84, 341, 0x101828, "sample font edge"},
  };
  for (const Point& p : points) {
    EXPECT_EQ(picture.At(p.x, p.y) & 0xFFFFFF, p.rgb) << p.what << " at " << p.x << "," << p.y << ": 0x" << std::hex
                                                      << (picture.At(p.x, p.y) & 0xFFFFFF);
  }
}

}  // namespace
