// The sample level's squad of light soldiers punching the robot, played headless with the punch's pad script
// (tests/game/enemies/punch.pad): the robot walks in among the soldiers that close on it; each punch swings with
// its sound, turns its strike sphere on at the soldier's raised hand, and a strike that reaches the robot takes
// melee type 3's first blow (8) off its health, in the frame the sphere turns on; two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int c_frames = 900;
constexpr int c_meleeSwipe = 169;

TEST(SquadPunch, TheSoldiersSwingAndTheStrikesThatReachTheRobotTakeTheBlowOffItsHealth) {
  const std::string script = ts::CheckoutFile("tests/game/enemies/punch.pad");
  ASSERT_FALSE(script.empty());
  tsTempDataRoot runs[2];
  std::vector<std::string> commands, outputs;
  for (tsTempDataRoot& folder : runs) {
    folder.Write("run.pad", script);
    commands.push_back("cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                       "' --no-intro --headless --frames " + std::to_string(c_frames) +
                       " --frame-hash --pad-script run.pad --audio-out punch.wav 2>&1");
  }
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0].substr(0, 2000);
  ASSERT_EQ(statuses[1], 0) << outputs[1].substr(0, 2000);

  int frame = -1, swings = 0, strikes = 0, blows = 0;
  int swingFrame = -1, strikeFrame = -2;
  float health = 100.0f;
  std::vector<std::string> hashes[2];
  for (int run = 0; run < 2; ++run)
    for (const std::string& line : ts::OutputLines(outputs[run]))
      if (line.rfind("frame ", 0) == 0) hashes[run].push_back(line);
  for (const std::string& line : ts::OutputLines(outputs[0])) {
    int n = 0, id = 0, sound = 0;
    unsigned voice = 0;
    float x = 0, y = 0, z = 0, amount = 0, left = 0;
    int hitType = 0, weapon = 0;
    if (std::sscanf(line.c_str(), "frame %d", &n) == 1) frame = n;
    if (std::sscanf(line.c_str(), "gmPunchCommand: %d swings, sound %d voice %u", &id, &sound, &voice) == 3) {
      ++swings;
      EXPECT_EQ(sound, c_meleeSwipe) << line;
      EXPECT_NE(voice, 0u) << "a voice was free: " << line;
      swingFrame = frame;
    }
    if (std::sscanf(line.c_str(), "gmPunchCommand: %d strikes at %f %f %f", &id, &x, &y, &z) == 4) {
      ++strikes;
      EXPECT_TRUE(id == 60 || id == 61 || id == 62) << line;
      // At the raised hand, above the soldier's shoulders; the swing came first.
      EXPECT_NEAR(z, 2.04f, 0.05f) << line;
      EXPECT_GT(frame, swingFrame) << line;
      strikeFrame = frame;
    }
    if (std::sscanf(line.c_str(), "gmMorphonCreature: takes %f (hit type 0x%x, weapon type %d); health %f", &amount,
                    &hitType, &weapon, &left) == 4) {
      EXPECT_NEAR(left, health - amount, 1e-3f) << line;
      health = left;
      if (weapon == 3) {
        ++blows;
        EXPECT_EQ(amount, 8.0f) << line;
        EXPECT_EQ(hitType, 2) << "a light hit: " << line;
        EXPECT_EQ(frame, strikeFrame) << "in the frame the sphere turned on: " << line;
      }
    }
  }
  EXPECT_GE(swings, 6);
  EXPECT_GE(strikes, swings - 1) << "every swing strikes";
  EXPECT_GE(blows, 3) << "the robot, in among them, is struck";
  EXPECT_LT(health, 100.0f - 8.0f * static_cast<float>(blows) + 1e-3f);
  EXPECT_TRUE(std::filesystem::file_size(std::filesystem::path(runs[0].Folder()) / "punch.wav") > 44u);
  EXPECT_EQ(hashes[0].size(), static_cast<std::size_t>(c_frames));
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";
}

}  // namespace
