// The sample level's special materials as the player sees them: the flowing pool, the crystal pillar that
// shows the picture behind it, the glass crate and the walker's chrome head.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::uint32_t Rgb(const tlImage& picture, int x, int y) {
  return picture.At(x, y) & 0xFFFFFF;
}

int Channel(std::uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xFF);
}

// Two shots of the walker standing among the boxes, 60 refreshes apart (30 game frames, a second of game time:
// the pool's flow moves its ripples half a texture on).
TEST(MaterialPicture, ThePoolFlowsTheCrystalShowsWhatIsBehindItTheHeadIsChrome) {
  tsTempDataRoot folder;
  const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --headless --frames 520 --game-screenshot 267 --game-screenshot 327 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  tlImage first, second;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-267.png", first));
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-327.png", second));
  constexpr std::uint32_t kGround = 0xF8E8D8;
  // The sky dome where it shows behind the pillar, in the level's fog.
  constexpr std::uint32_t kSky = 0xB8D8F0;

  // The pool, right of the boxes: water, not ground, and its ripples move with the flow.
  int changed = 0;
  for (int x = 564; x < 636; x += 4) {
    EXPECT_NE(Rgb(first, x, 345), kGround) << x;
    if (Rgb(first, x, 345) != Rgb(second, x, 345)) ++changed;
  }
  EXPECT_GT(changed, 5) << "the water scrolls between the shots";

  // The crystal pillar, right of the walker beyond the pool, shows the screen copy bent by its refraction: on
  // one field's lines the sky behind it, and nowhere its own checker board's squares.
  for (const int y : {230, 260, 290})
    for (const int x : {490, 530, 570}) {
      EXPECT_EQ(Rgb(first, x, y), kSky) << x << "," << y;
      for (const int line : {y, y + 1}) {
        EXPECT_NE(Rgb(first, x, line), 0x605048u) << x << "," << line;
        EXPECT_NE(Rgb(first, x, line), 0x081018u) << x << "," << line;
      }
    }

  // The walker's head is chrome: neither square of its checker board.
  for (const int y : {215, 230}) {
    EXPECT_NE(Rgb(first, 392, y), 0x203048u);
    EXPECT_NE(Rgb(first, 392, y), 0xE8E0C8u);
  }
  EXPECT_EQ(Rgb(first, 392, 215), 0x080810u);

  // The glass crate adds its light to what lies behind it: over the ground no channel is darker than the ground.
  const std::uint32_t crate = Rgb(first, 205, 296);
  for (const int shift : {0, 8, 16}) EXPECT_GE(Channel(crate, shift), Channel(kGround, shift)) << std::hex << crate;
}

}  // namespace
