// The pause menu's audio row played headless on the sample disc with a pad script: Start, Down (past the row
// with no message to play), Cross: the pause menu slides out and the audio settings slide in over the level,
// their two sliders' notches lit to the volumes; Left twice takes two notches off the music.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace shInGameAudioRun {

// Colours as the display shows them (five bits a channel): the menu's bars and lit notches (35, 102, 155),
// a notch not lit, and the level's sky near the top of the picture.
constexpr std::uint32_t kBar = 0x206098;
constexpr std::uint32_t kUnlit = 0x004860;
constexpr std::uint32_t kSky = 0xB8D8F0;
// The notches' centres along a slider row, first to tenth, and the rows' middles.
constexpr int kNotchX[10] = {350, 374, 398, 422, 446, 470, 494, 518, 542, 566};
constexpr int kMusicY = 152;
constexpr int kEffectsY = 192;

int LitNotches(const tlImage& picture, int y) {
  int lit = 0;
  for (int x : kNotchX) lit += (picture.At(x, y) & 0xFFFFFF) == kBar;
  return lit;
}

TEST(InGameAudioRun, ThePauseMenusAudioRowOpensTheSlidersOverTheLevelAndLeftTurnsTheMusicDown) {
  tsTempDataRoot folder;
  folder.Write("run.pad",
               "0 0 -\n30 0 Start\n32 0 -\n80 0 Down\n82 0 -\n120 0 Cross\n122 0 -\n"
               "250 0 Left\n252 0 -\n270 0 Left\n272 0 -\n");
  const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --headless --pad-script run.pad --frames 800"
                              " --game-screenshot 300 --game-screenshot 600 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  tlImage arrived;
  tlImage turned;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-300.png", arrived)) << output;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-600.png", turned)) << output;
  ASSERT_EQ(arrived.width, 640);
  // The title bar and two slider rows, no third row; the level shows round them.
  EXPECT_EQ(arrived.At(300, 67) & 0xFFFFFF, kBar);
  EXPECT_EQ(arrived.At(100, kMusicY) & 0xFFFFFF, kBar);
  EXPECT_EQ(arrived.At(100, kEffectsY) & 0xFFFFFF, kBar);
  EXPECT_NE(arrived.At(100, 232) & 0xFFFFFF, kBar) << "the pause menu's rows are gone";
  EXPECT_EQ(arrived.At(320, 40) & 0xFFFFFF, kSky);
  // The sample configuration's volumes: music 0.8, effects full; every notch is lit or unlit.
  EXPECT_EQ(LitNotches(arrived, kMusicY), 8);
  EXPECT_EQ(arrived.At(kNotchX[8], kMusicY) & 0xFFFFFF, kUnlit);
  EXPECT_EQ(LitNotches(arrived, kEffectsY), 10);
  // Two presses of Left: two notches fewer on the music only.
  EXPECT_EQ(LitNotches(turned, kMusicY), 6);
  EXPECT_EQ(turned.At(kNotchX[6], kMusicY) & 0xFFFFFF, kUnlit);
  EXPECT_EQ(LitNotches(turned, kEffectsY), 10);
}

}  // namespace shInGameAudioRun
