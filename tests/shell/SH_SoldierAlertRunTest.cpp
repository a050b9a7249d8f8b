// The sample level played headless with a short walk: the two grunts near the ramp's foot come into play,
// see the player and turn to him on the spot over their alert animation, then stand idle. The figure of the
// grunt at (7, 2), in its own grey boxes, is seen from behind as the turn starts: each picture of the turn
// shows it changed from the last, its centre never moving, and once it faces the walker it stands so, the
// picture still but for its breath.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"
#include "tools/texture/TL_QtfWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Walks the walker forwards (+x) from frame 60 to 88, the stick leant short of full (a walk, not a run): the
// grunts 11 and 12 come into play and see him.
const char kWalk[] = "0 0 -\n60 0 - 128 128 128 20\n88 0 - 128 128 128 128\n";

// Pictures counted from the game's first frame; the grunt 11 sees the player at 169 and ends its turn at 229.
const int kPictures[] = {176, 196, 206, 216, 236, 256};

// The soldier's figure on row 265 in x 235 to 330 (grunt 11): its left and right ends.
struct Span {
  int left = -1;
  int right = -1;
  int Width() const { return right - left; }
  int Centre2() const { return left + right; }
};

Span FigureSpan(const tlImage& image) {
  Span span;
  const int y = 265;
  for (int x = 235; x < 330; ++x) {
    const std::uint32_t p = image.At(x, y);
    const int r = static_cast<int>((p >> 16) & 0xFF);
    const int g = static_cast<int>((p >> 8) & 0xFF);
    const int b = static_cast<int>(p & 0xFF);
    // Its boxes' grey, or their white where a side catches the light as it turns.
    const bool grey = r == 0x78 && g == 0x78 && b == 0x78;
    const bool white = r >= 0xE0 && g >= 0xE0 && b >= 0xE0 && std::abs(r - b) < 12;
    if (!grey && !white) continue;
    if (span.left < 0) span.left = x;
    span.right = x;
  }
  return span;
}

TEST(SoldierAlert, AGruntThatSeesThePlayerTurnsToHimOnTheSpotThenIdles) {
  tsTempDataRoot folder;
  folder.Write("alert.pad", kWalk);
  std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                        "' --no-intro --headless --frames 480 --pad-script alert.pad";
  for (int n : kPictures) command += " --game-screenshot " + std::to_string(n);
  command += " 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;

  // Facing along +x where it was placed as the turn starts; back towards the walker, in the same place, as
  // it ends.
  const std::vector<std::string> lines = testsupport::LinesStartingWith(output, "gmCreatureLightGrunt.alert 11 ");
  ASSERT_EQ(lines.size(), 2u) << output;
  EXPECT_EQ(lines[0], "gmCreatureLightGrunt.alert 11 faces (1.00, 0.00) at (7.00, 2.00)");
  float fx = 0.0f, fy = 0.0f, px = 0.0f, py = 0.0f;
  ASSERT_EQ(std::sscanf(lines[1].c_str(), "gmCreatureLightGrunt.alert 11 faces (%f, %f) at (%f, %f)", &fx, &fy, &px, &py),
            4)
      << lines[1];
  EXPECT_LT(fx, -0.9f) << lines[1];
  EXPECT_FLOAT_EQ(px, 7.0f);
  EXPECT_FLOAT_EQ(py, 2.0f);

  std::vector<Span> spans;
  std::vector<tlImage> pictures;
  for (int n : kPictures) {
    tlImage picture;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(n) + ".png", picture)) << n;
    spans.push_back(FigureSpan(picture));
    ASSERT_GE(spans.back().left, 0) << "the figure at " << n;
    pictures.push_back(picture);
  }
  for (const Span& s : spans) EXPECT_NEAR(s.Centre2(), spans[0].Centre2(), 6) << "turned on the spot";

  // The pixels about the grunt that differ between two pictures.
  const auto differing = [&pictures](std::size_t a, std::size_t b) {
    int count = 0;
    for (int y = 180; y < 330; ++y)
      for (int x = 235; x < 330; ++x) count += pictures[a].At(x, y) != pictures[b].At(x, y);
    return count;
  };
  // 176 to 216 over the turn, each picture changed from the one before; 236, facing, far from where it began.
  for (std::size_t i = 1; i < 4; ++i) EXPECT_GT(differing(i - 1, i), 200) << kPictures[i] << ": still turning";
  EXPECT_GT(differing(0, 4), 500) << "the pictures at the start and the end of the turn differ about the grunt";
  EXPECT_LT(differing(4, 5), 100) << "it stays turned while it idles";
}

}  // namespace
