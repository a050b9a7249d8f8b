// The game's UI on the sample disc, played headless with a pad script: Start opens the pause screen over the
// level, a pulled-out controller shows the pop-up box with its message (in French with the system language
// French), and Start + Select ends the game on the post-game's framed picture.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace shInGameUIRun {

// Colours as the display shows them (five bits a channel): the menu's bars (35, 102, 155), the
// level's sky dome near the top of the picture (in the level's fog), the post-game picture's sun (0xFFD040),
// white and black.
constexpr std::uint32_t kBar = 0x206098;
constexpr std::uint32_t kSky = 0xB8D8F0;
constexpr std::uint32_t kSun = 0xF8D040;
constexpr std::uint32_t kWhite = 0xF8F8F8;
constexpr std::uint32_t kBlack = 0x000000;

// Runs the game in a fresh folder with the script and the flags; the screenshot taken at game frame `shot`.
tlImage RunAndShoot(const std::string& script, const std::string& flags, int frames, int shot,
                    std::string& output) {
  tsTempDataRoot folder;
  folder.Write("run.pad", script);
  const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --headless --pad-script run.pad --frames " + std::to_string(frames) +
                              " --game-screenshot " + std::to_string(shot) + " " + flags + " 2>&1";
  tlImage picture;
  if (testsupport::RunCommand(command, output) != 0) return picture;
  tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(shot) + ".png", picture);
  return picture;
}

TEST(InGameUIRun, StartOpensThePauseScreenOverTheLevel) {
  std::string output;
  const tlImage picture = RunAndShoot("30 0 Start\n32 0 -\n", "", 400, 193, output);
  ASSERT_EQ(picture.width, 640) << output;
  // The pause menu fully in: the title bar, a plain row (Resume), and a choice row's label and value parts,
  // in the bars' colour.
  const struct {
    const char* what;
    int x, y;
  } bars[] = {{"title", 300, 67}, {"resume", 200, 152}, {"invert label", 100, 272}, {"invert value", 500, 272}};
  for (const auto& bar : bars) EXPECT_EQ(picture.At(bar.x, bar.y) & 0xFFFFFF, kBar) << bar.what;
  // The level goes on showing round it, neither faded nor darkened.
  EXPECT_EQ(picture.At(320, 40) & 0xFFFFFF, kSky);
}

TEST(InGameUIRun, ThePauseMenuSlidesInAndItsQuitRowAsksInFrench) {
  // Start opens the menu (sliding in at game frame 79); Down four times passes the row with no message to
  // play and reaches Quit; Cross asks the question, in French.
  tsTempDataRoot folder;
  folder.Write("run.pad",
               "0 0 -\n30 0 Start\n32 0 -\n80 0 Down\n82 0 -\n90 0 Down\n92 0 -\n100 0 Down\n102 0 -\n"
               "110 0 Down\n112 0 -\n120 0 Cross\n122 0 -\n");
  const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --headless --pad-script run.pad --frames 530 --system-language 2"
                              " --game-screenshot 79 --game-screenshot 323 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  tlImage sliding;
  tlImage question;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-79.png", sliding)) << output;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-323.png", question)) << output;
  // Half-way the title bar shows only its right end at the left edge; the level shows where it will lie.
  EXPECT_EQ(sliding.At(5, 67) & 0xFFFFFF, kBar);
  EXPECT_EQ(sliding.At(300, 67) & 0xFFFFFF, kSky);
  // The question: its title bar and its two rows, no third.
  EXPECT_EQ(question.At(300, 67) & 0xFFFFFF, kBar);
  EXPECT_EQ(question.At(200, 152) & 0xFFFFFF, kBar);
  EXPECT_EQ(question.At(200, 192) & 0xFFFFFF, kBar);
  EXPECT_NE(question.At(200, 232) & 0xFFFFFF, kBar);
  // "Quitter l'episode ?" runs further left along the title bar than the English text would (from x 212).
  int leftmost = 640;
  for (int x = 0; x < 500; ++x) {
    for (int y = 55; y < 80 && leftmost == 640; ++y) {
      if ((question.At(x, y) & 0xFFFFFF) == kWhite) leftmost = x;
    }
  }
  EXPECT_LT(leftmost, 190);
}

TEST(InGameUIRun, APulledOutControllerShowsTheMessageBoxInTheSystemLanguage) {
  for (const char* language : {"1", "2"}) {
    SCOPED_TRACE(language);
    std::string output;
    const tlImage picture =
        RunAndShoot("30 0 kind none\n", std::string("--system-language ") + language, 400, 193, output);
    ASSERT_EQ(picture.width, 640) << output;
    // The box is centred; along the middle column its frame is white above and below the black inside.
    int top = -1;
    int bottom = -1;
    for (int y = 100; y < 350; ++y) {
      if ((picture.At(320, y) & 0xFFFFFF) == kWhite && top < 0) top = y;
    }
    for (int y = 350; y > 100; --y) {
      if ((picture.At(320, y) & 0xFFFFFF) == kWhite && bottom < 0) bottom = y;
    }
    ASSERT_GT(top, 0);
    ASSERT_GT(bottom, top + 20);
    EXPECT_EQ(picture.At(320, top + 3) & 0xFFFFFF, kBlack) << "inside the frame, above the text";
    EXPECT_EQ(picture.At(320, bottom - 3) & 0xFFFFFF, kBlack) << "inside the frame, below the text";
    // The box's left and right edges lie as far from the middle on either side.
    int left = -1;
    int right = -1;
    const int y = top + 3;
    for (int x = 0; x < 320; ++x) {
      if ((picture.At(x, y) & 0xFFFFFF) == kWhite) {
        left = x;
        break;
      }
    }
    for (int x = 639; x > 320; --x) {
      if ((picture.At(x, y) & 0xFFFFFF) == kWhite) {
        right = x;
        break;
      }
    }
    ASSERT_GT(left, 0);
    EXPECT_NEAR(320 - left, right - 320, 2);
  }
}

TEST(InGameUIRun, StartAndSelectEndOnThePostGamePictureInItsWhiteFrame) {
  std::string output;
  const tlImage picture = RunAndShoot("30 0 Start+Select\n", "", 520, 313, output);
  ASSERT_EQ(picture.width, 640) << output;
  EXPECT_EQ(picture.At(10, 10) & 0xFFFFFF, kWhite) << "the frame";
  EXPECT_EQ(picture.At(630, 440) & 0xFFFFFF, kWhite) << "the frame";
  EXPECT_EQ(picture.At(414, 238) & 0xFFFFFF, kSun) << "the picture";
}

}  // namespace shInGameUIRun
