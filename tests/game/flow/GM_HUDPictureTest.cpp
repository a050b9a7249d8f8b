// The player's HUD over the sample level: the companion bar's two halves with their slot frames at the top,
// Gizmite 1 in slot 0 with its team's frame, its icon and its full charge gauge, the health wings and the
// emblem at the lower left.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <string>

namespace hudPicture {

constexpr const char* kHUDFrames = "460";
constexpr const char* kHUDShot = "200";

struct HUDPoint {
  int x, y;
  std::uint32_t rgb;
  const char* what;
};

TEST(HUDPicture, TheLevelShowsTheCompanionBarTheSlotsAndTheHealthGauge) {
  tsTempDataRoot folder;
  const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --headless --frames " + kHUDFrames + " --game-screenshot " + kHUDShot + " 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  tlImage picture;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + kHUDShot + ".png", picture));
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 448);
  // Each point and the line below it: both fields hold the HUD, drawn over the down-sampled picture.
  const HUDPoint points[] = {
      // The bar's white texture drawn with the opaque blend its texture asks for.
      {130, 80, 0xF8F8F8, "the bar's left half"},
      {480, 80, 0xF8F8F8, "the bar's mirrored right half"},
      {546, 66, 0x98C840, "slot 0's frame in the green team's colour"},
      {562, 63, 0xF0F0D8, "Gizmite 1's icon, over the gauge's gold"},
      {500, 47, 0xD0D8A0, "slot 0's full charge gauge, gold turning pale over the sky"},
      {320, 47, 0xB8D8F0, "the sky dome between the slots, in the level's fog"},
      {70, 301, 0xA8B8E0, "the health wing's pale end"},
      {70, 310, 0x6080C8, "the health wing's blue"},
      {86, 390, 0xF8F8F8, "the emblem's ring"},
      {86, 384, 0xF8E8D8, "the ground inside the emblem's ring"},
  };
  for (const HUDPoint& p : points) {
    for (int line = 0; line < 2; ++line) {
      const std::uint32_t got = picture.At(p.x, p.y + line) & 0xFFFFFF;
      EXPECT_EQ(got, p.rgb) << p.what << " at " << p.x << "," << p.y + line << ": 0x" << std::hex << got;
    }
  }
  // The gauge is drawn untextured: at its full end its gold (222, 189, 16) at alpha 204 over the sky (184, 216,
  // 240) is about (214, 194, 61), within the 16-bit picture's steps of 8 (at half strength it read (120, 112, 56)).
  const int gold[3] = {214, 194, 61};
  for (int line = 0; line < 2; ++line) {
    const std::uint32_t got = picture.At(566, 47 + line);
    for (int channel = 0; channel < 3; ++channel) {
      const int value = static_cast<int>((got >> (16 - 8 * channel)) & 0xFF);
      EXPECT_NEAR(value, gold[channel], 8) << "channel " << channel << " of the gauge's full end: 0x" << std::hex << got;
    }
  }
}

}  // namespace hudPicture
