// The level as the game enters it: the same however the player came into it, along the whole road (boot screen,
// intro, front end, warp gate) or straight in with --no-intro, and from the loading screen straight to its
// fade-in. Before, the front end left its own glare settings in force
// and most of the level came up washed white from the road. The road's picture is the PAL one (50 Hz is chosen
// on the way), so each picture is read from where its black border ends.
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

class GameEntryPicture : public ts::GameProgramRun {};

// Where the picture begins: the first pixel that is not black along the middle row and column.
void PictureOrigin(const tlImage& image, int& left, int& top) {
  left = 0;
  while (left < image.width / 2 && (image.At(left, image.height / 2) & ts::kPictureColourBits) == 0) ++left;
  top = 0;
  while (top < image.height / 2 && (image.At(image.width / 2, top) & ts::kPictureColourBits) == 0) ++top;
}

TEST_F(GameEntryPicture, TheRoadAndANoIntroRunShowTheLevelAlike) {
  constexpr int kGameFrame = 60;  // well past the fade-in
  const std::string shot = " --game-screenshot " + std::to_string(kGameFrame);
  RunTwo({ts::CheckoutFile("tests/game/intro/road.pad"), shot, 3000}, {"0 0 -\n", "--no-intro" + shot, 400});
  const std::string name = "/game-screenshot-" + std::to_string(kGameFrame) + ".png";
  tlImage road, direct;
  ASSERT_TRUE(tlReadPng(root.Folder() + name, road));
  ASSERT_TRUE(tlReadPng(other.Folder() + name, direct));
  int roadLeft = 0, roadTop = 0, directLeft = 0, directTop = 0;
  PictureOrigin(road, roadLeft, roadTop);
  PictureOrigin(direct, directLeft, directTop);
  struct Point {
    const char* what;
    int x, y;
  };
  // Points of the direct run's picture, clear of the HUD, the robot and the soldiers and their circle shadows
  // (the road's run, later, has a soldier's shadow at the ground's right edge).
  const Point points[] = {{"sky above the crosshair", 320, 60}, {"sky on the left", 100, 170},
                          {"sky in the middle", 320, 150},      {"ground on the right", 560, 420},
                          {"ground in the middle", 300, 420},   {"ground right of the robot", 500, 430}};
  for (const Point& p : points) {
    const std::uint32_t a = road.At(p.x - directLeft + roadLeft, p.y - directTop + roadTop);
    const std::uint32_t b = direct.At(p.x, p.y);
    for (int shift : {0, 8, 16}) {
      const int ca = static_cast<int>((a >> shift) & 0xFF);
      const int cb = static_cast<int>((b >> shift) & 0xFF);
      EXPECT_LE(std::abs(ca - cb), 8) << p.what << ": road " << std::hex << a << ", direct " << b;
    }
    // Not black (a picture that failed to come) and not washed white.
    EXPECT_NE(b & ts::kPictureColourBits, 0u) << p.what;
    EXPECT_NE(b & ts::kPictureColourBits, ts::kPictureColourBits) << p.what;
  }
}


// Between the loading screen and the level's fade-in from black nothing else shows: before, the display came
// back to buffers cleared to the sky's plain blue, for five refreshes.
TEST_F(GameEntryPicture, TheLevelsFirstPictureComesStraightAfterTheLoadingScreen) {
  root.Write("dump/folder", "");
  const std::string output = Run("0 0 -\n", "--no-intro --dump-frames dump", 300);
  int first = -1;
  for (const std::string& line : testsupport::LinesStartingWith(output, "first game frame at refresh "))
    first = std::atoi(line.substr(28).c_str());
  ASSERT_GT(first, 20) << output;
  // The sky's colour, as the picture's five bits a channel keep it.
  constexpr std::uint32_t kPlainSky = 0x487098;
  for (int refresh = first - 20; refresh <= first + 4; ++refresh) {
    char name[32];
    std::snprintf(name, sizeof name, "/dump/frame-%06d.png", refresh);
    tlImage picture;
    ASSERT_TRUE(tlReadPng(root.Folder() + name, picture)) << refresh;
    for (const auto& [x, y] : {std::pair{320, 60}, std::pair{100, 300}, std::pair{600, 420}}) {
      EXPECT_NE(picture.At(x, y) & ts::kPictureColourBits, kPlainSky) << "refresh " << refresh << " at " << x << ", " << y;
    }
  }
}

}  // namespace
