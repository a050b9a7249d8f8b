// The sample level's squad of light soldiers punching, played headless with the punch's pad script
// (tests/game/enemies/punch.pad): the robot walks in among the soldiers that close on it and they punch, each
// punch a real strike on "wave" that ends in "IDLE"; the light soldier's punch strikes with no node of its own,
// so it places no damage sphere: no strike, no melee blow on the robot or on a friend, the robot's health
// taken only by the bolts; two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int c_frames = 900;

TEST(SquadPunch, TheSoldiersPunchWithoutAStrikingNodeAndNoBlowLands) {
  const std::string script = ts::CheckoutFile("tests/game/enemies/punch.pad");
  ASSERT_FALSE(script.empty());
  tsTempDataRoot runs[2];
  std::vector<std::string> commands, outputs;
  for (tsTempDataRoot& folder : runs) {
    folder.Write("run.pad", script);
    commands.push_back("cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                       "' --no-intro --headless --frames " + std::to_string(c_frames) +
                       " --frame-hash --pad-script run.pad 2>&1");
  }
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0].substr(0, 2000);
  ASSERT_EQ(statuses[1], 0) << outputs[1].substr(0, 2000);

  int punches = 0, bolts = 0;
  float health = 100.0f;
  std::vector<std::string> hashes[2];
  for (int run = 0; run < 2; ++run)
    for (const std::string& line : ts::OutputLines(outputs[run]))
      if (line.rfind("frame ", 0) == 0) hashes[run].push_back(line);
  for (const std::string& line : ts::OutputLines(outputs[0])) {
    int id = 0, hitType = 0, weapon = 0;
    float amount = 0, left = 0;
    if (std::sscanf(line.c_str(), "gmCreatureAI.punch %d punches", &id) == 1) {
      ++punches;
      EXPECT_TRUE(id == 60 || id == 61 || id == 62) << line;
    }
    EXPECT_EQ(line.rfind("gmPunchCommand: ", 0), std::string::npos) << "no strike: " << line;
    EXPECT_EQ(line.rfind("gmMeleeAreaDamageCollisionHandler: ", 0), std::string::npos) << "no blow: " << line;
    if (std::sscanf(line.c_str(), "gmMorphonCreature: takes %f (hit type 0x%x, weapon type %d); health %f", &amount,
                    &hitType, &weapon, &left) == 4) {
      EXPECT_EQ(weapon, 29) << "only the soldiers' bolts: " << line;
      EXPECT_NEAR(left, health - amount, 1e-3f) << line;
      health = left;
      ++bolts;
    }
  }
  EXPECT_GE(punches, 6) << "the robot in among them";
  EXPECT_GE(bolts, 1);
  EXPECT_EQ(hashes[0].size(), static_cast<std::size_t>(c_frames));
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";
}

}  // namespace
