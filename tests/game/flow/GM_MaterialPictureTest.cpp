// The sample level's special materials as the player sees them: the flowing pool, the crystal pillar that
// shows the picture behind it bent, the glass crate and the walker's chrome head.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_PicturePixels.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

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

  // The pool, right of the boxes (its water a metre up, a band low under the horizon): water, not ground, and
  // its ripples move with the flow.
  int changed = 0;
  for (int x = 564; x < 636; x += 4) {
    EXPECT_NE(tsRgb(first, x, 286), kGround) << x;
    if (tsRgb(first, x, 286) != tsRgb(second, x, 286)) ++changed;
  }
  EXPECT_GT(changed, 5) << "the water scrolls between the shots";

  // The crystal pillar, right of the walker beyond the pool, shows the screen copy, bent by its refraction, in
  // both fields alike (a field of grey, the other of the sky alone, was the fault), under its own faint face
  // (its second pass, which once sampled the place its texture had left): its front face the pale light and
  // the sky behind it, tinted, and whole: on both its diagonals and where they cross the face's own colour
  // (its texture's lines from corner to corner once drew a dark cross on every face); its side, seen edge on,
  // its glint.
  constexpr std::uint32_t kSkyThroughCrystal = 0xA0C0D8;
  const struct {
    int x, y;
    std::uint32_t rgb;
    const char* what;
  } crystal[] = {{510, 270, 0xB8C8D8, "the pale light behind, through the front face (the soldiers' bolts strike "
                                      "the ground before the walker, their red glow far from it)"},
                 {515, 240, kSkyThroughCrystal, "the fogged sky through the front face, higher"},
                 {565, 270, kSkyThroughCrystal, "the sky through the front face"},
                 {548, 263, kSkyThroughCrystal, "the front face where its diagonals cross"},
                 {544, 258, kSkyThroughCrystal, "the front face on one diagonal"},
                 {555, 256, kSkyThroughCrystal, "the front face on the other diagonal"},
                 {485, 260, 0xA8B8C8, "the side's glint"}};
  for (const auto& c : crystal)
    for (const int line : {c.y, c.y + 1})
      EXPECT_EQ(tsRgb(first, c.x, line), c.rgb) << c.what << " at " << c.x << "," << line << std::hex << ": 0x"
                                              << tsRgb(first, c.x, line);
  // The front face is no one colour: it carries the picture behind it.
  EXPECT_NE(tsRgb(first, 510, 270), tsRgb(first, 565, 270));

  // The walker's head is chrome: its checker board mapped by the view reflected about each face and lit, so a
  // light square at a quarter, the same in both fields.
  for (const int y : {215, 216, 230}) EXPECT_EQ(tsRgb(first, 392, y), 0x383830u) << y;

  // The glass crate, on the picture's left, adds its light to what lies behind it: over the ground no channel is
  // darker than the ground just right of it (a light soldier stands further right), which lies in a creature's
  // circle shadow, drawn through the ecosystem's shadow texture (kGround in the open).
  constexpr std::uint32_t kShadedGround = 0xD8D0C0;
  EXPECT_EQ(tsRgb(first, 150, 300), kShadedGround) << "the ground beside the crate";
  const std::uint32_t crate = tsRgb(first, 100, 300);
  EXPECT_NE(crate, kShadedGround) << "the crate over it";
  for (const int shift : {0, 8, 16})
    EXPECT_GE(tsChannel(crate, shift), tsChannel(kShadedGround, shift)) << std::hex << crate;
}

}  // namespace
