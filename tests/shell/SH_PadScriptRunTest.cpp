// The game program run headless with a pad script: what the script presses reaches the console ports in
// the script's frames.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct GameRun {
  int status = -1;
  std::string output;
  std::vector<std::string> frameLines;  // the lines that begin with "Frame "
};

GameRun RunGameWithPadScript(const std::string& script) {
  tsTempDataRoot folder;
  folder.Write("run.pad", script);
  const std::string path = folder.Folder() + "/run.pad";
  std::string command = "'";
  command.append(ROBOTS_GAME_PROGRAM).append("' --pad-script '").append(path).append("' 2>&1");
  GameRun run;
  run.status = testsupport::RunCommand(command, run.output);
  run.frameLines = testsupport::LinesStartingWith(run.output, "Frame ");
  return run;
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
