// The sample level's fog as the player sees it at the start: a linear fog from 160 to 400 in the sky's pale
// blue. The two posts far out ahead stand in it, the near one barely fogged and the far one almost the fog's
// colour; the level itself lies inside the fog's start and keeps its colours; the sky, beyond all of it, is
// the fog's colour; and both fields of the picture (even and odd lines) are fogged alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_PicturePixels.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr std::uint32_t kFogColour = 0xB8D8F0;
// The posts' sides towards the camera lie away from the sun: the baked ambient light alone, unfogged.
constexpr std::uint32_t kPostUnfogged = 0x685858;

TEST(FogPicture, TheFarPostTakesTheFogTheNearOneBarelyAndTheSkyIsTheFogsColourOnEveryLine) {
  tsTempDataRoot folder;
  const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --headless --frames 460 --game-screenshot 267 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  tlImage picture;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-267.png", picture));

  struct Case {
    int x, y;
    std::uint32_t rgb;
    const char* what;
  } cases[] = {
      // FogPostNear, about 200 away: a sixth of the way from its colour to the fog's.
      {225, 180, 0x706868, "near post"},
      {240, 200, 0x706868, "near post"},
      // FogPostFar, about 390 away: most of the way.
      {410, 170, 0xA8C0D8, "far post"},
      {440, 200, 0xA8C0D8, "far post"},
      // The sky: high, low and beside the posts.
      {320, 20, kFogColour, "sky, high"},
      {320, 100, kFogColour, "sky"},
      {600, 120, kFogColour, "sky, right"},
      {300, 150, kFogColour, "sky between the posts"},
      // The ground before the walker, well inside the fog's start: its own colour.
      // In the circle shadow of the soldier standing right of it, which the ecosystem's shadow texture lays on
      // the sand (0xF8E8D8 in the open).
      {300, 330, 0xD0C8B8, "ground in a circle shadow"},
  };
  for (const Case& c : cases) {
    // Each pixel on both fields' lines.
    for (const int y : {c.y, c.y + 1})
      EXPECT_EQ(tsRgb(picture, c.x, y), c.rgb) << c.what << " at " << c.x << "," << y << ": " << std::hex
                                             << tsRgb(picture, c.x, y);
  }
  // The near post keeps most of its own colour, the far one lies within 0x20 of the fog's on every channel.
  for (const int shift : {0, 8, 16}) {
    const int own = tsChannel(kPostUnfogged, shift);
    const int fog = tsChannel(kFogColour, shift);
    const int nearPost = tsChannel(tsRgb(picture, 225, 180), shift);
    const int farPost = tsChannel(tsRgb(picture, 410, 170), shift);
    EXPECT_LT(std::abs(nearPost - own), (fog - own) / 4) << shift;
    EXPECT_LT(std::abs(farPost - fog), 0x20) << shift;
  }
}

}  // namespace
