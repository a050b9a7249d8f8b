// The game program run headless with a pad script: what the script presses reaches the console ports in
// the script's frames.
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GameRun = tsGameRun;

GameRun RunGameWithPadScript(const std::string& script) {
  tsTempDataRoot folder;
  folder.Write("run.pad", script);
  return tsRunGame(ROBOTS_GAME_PROGRAM, {"--pad-script", folder.Folder() + "/run.pad"});
}

}  // namespace

TEST(GamePadScriptRun, PressesArriveAtThePortsInTheirFrames) {
  const GameRun run = RunGameWithPadScript(
      "# frame port buttons\n"
      "10  0 Cross\n"
      "15  0 -\n"
      "20  0 Start+Cross\n"
      "21  1 kind gun\n"
      "24  1 Circle 0x01 0x2C 0x00 0x64\n"
      "26  1 -      0x01 0x2C 0x00 0x64\n"
      "30  0 kind none\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> expected = {
      "Frame 0: port 0: \"Dual Shock 2(R)\" plugged in",
      "Frame 0: port 1: \"Dual Shock 2(R)\" plugged in",
      "Frame 10: port 0: \"Cross\" down",
      "Frame 15: port 0: \"Cross\" up",
      "Frame 20: port 0: \"Cross\" down",
      "Frame 20: port 0: \"Start\" down",
      "Frame 21: port 1: \"Namco/Konami GunCON(R)\" plugged in",
      "Frame 24: port 1: \"Trigger\" down",
      "Frame 26: port 1: \"Trigger\" up",
      "Frame 30: port 0: nothing plugged in",
  };
  EXPECT_EQ(run.frameLines, expected) << run.output;
  EXPECT_NE(run.output.find("(after calling static destructors)"), std::string::npos)
      << "the run ends through the normal shutdown";
}

TEST(GamePadScriptRun, AControllerPluggedInAfterAnUnplugHoldsNothing) {
  const GameRun run = RunGameWithPadScript(
      "0  1 Circle 128 128 128 0\n"
      "10 1 kind none\n"
      "20 1 kind digital\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> expected = {
      "Frame 0: port 1: \"Dual Shock 2(R)\" plugged in",
      "Frame 0: port 1: \"Circle\" down",
      "Frame 0: port 1: \"AnalogL Up\" down",
      "Frame 10: port 1: nothing plugged in",
      "Frame 20: port 1: \"Digital Controller\" plugged in",
  };
  std::vector<std::string> port1;
  for (const std::string& line : run.frameLines)
    if (line.find(": port 1: ") != std::string::npos) port1.push_back(line);
  EXPECT_EQ(port1, expected) << run.output;
}

TEST(GamePadScriptRun, AMalformedLineStopsTheProgramNamingIt) {
  const GameRun run = RunGameWithPadScript(
      "0  0 -\n"
      "3  0 digital\n");  // a kind needs the word "kind": this asks for a button named "digital"
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("run.pad:2: "), std::string::npos) << run.output;
  EXPECT_TRUE(run.frameLines.empty()) << "the script is read whole before the first frame";
}

TEST(GamePadScriptRun, AButtonHeldOverSeveralEventsIsOnePress) {
  const GameRun held = RunGameWithPadScript(
      "2  0 kind digital\n"
      "5  0 Square\n"
      "9  0 Square\n"
      "12 0 -\n");
  ASSERT_EQ(held.status, 0) << held.output;
  const std::vector<std::string> expected = {
      "Frame 0: port 0: \"Dual Shock 2(R)\" plugged in",
      "Frame 2: port 0: \"Digital Controller\" plugged in",
      "Frame 5: port 0: \"Square\" down",
      "Frame 12: port 0: \"Square\" up",
  };
  EXPECT_EQ(held.frameLines, expected) << held.output;
}

// Player 0 holding Start and Select (commands 14 and 15) quits the game in that frame: the post-game shows
// its picture until Cross selects its text, and the program ends through its shutdown.
TEST(GamePadScriptRun, StartAndSelectHeldQuitTheGame) {
  const GameRun run = RunGameWithPadScript(
      "20 0 Start\n"
      "25 0 Start+Select\n"
      "60 0 Cross\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> expected = {
      "Frame 0: port 0: \"Dual Shock 2(R)\" plugged in",
      "Frame 20: port 0: \"Start\" down",
      "Frame 25: port 0: \"Select\" down",
      "Frame 60: port 0: \"Cross\" down",
      "Frame 60: port 0: \"Start\" up",
      "Frame 60: port 0: \"Select\" up",
  };
  EXPECT_EQ(run.frameLines, expected) << run.output;
  EXPECT_NE(run.output.find("(after calling static destructors)"), std::string::npos) << run.output;
}

// Start and Select held from game frame 30 reach the game as commands 14 and 15 through the symbol maps:
// the stand-in game ends in that frame (state 4); the post-game's picture, whose Cross comes while it fades
// in and does nothing, stays its five seconds (Circle is seen at frame 90), and the program ends with status
// 0.
TEST(GamePadScriptRun, StartAndSelectFromFrame30EndTheGameThenThePostGameRuns) {
  const GameRun run = RunGameWithPadScript(
      "30 0 Start+Select\n"
      "31 0 Start+Select+Cross\n"
      "90 0 Circle\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> expected = {
      "Frame 0: port 0: \"Dual Shock 2(R)\" plugged in",
      "Frame 30: port 0: \"Start\" down",
      "Frame 30: port 0: \"Select\" down",
      "Frame 31: port 0: \"Cross\" down",
      "Frame 90: port 0: \"Circle\" down",
      "Frame 90: port 0: \"Cross\" up",
      "Frame 90: port 0: \"Start\" up",
      "Frame 90: port 0: \"Select\" up",
  };
  EXPECT_EQ(run.frameLines, expected) << run.output;
  EXPECT_NE(run.output.find("(after calling static destructors)"), std::string::npos) << run.output;
}
