// The sample level's squad of light soldiers as the robot walks in among them, played headless with the punch's
// pad script (tests/game/enemies/punch.pad). The light soldier has no punch of its own: the squad fights with its
// bolts only. A subordinate that sees the robot tells its leader (60), the leader takes squad 0 into combat and
// calls the others (61, 62) for backup, and each of the three passes from patrol into combat. The only hand to
// hand is the grenade soldier's (80), some 9 from the robot: his blows' damage sphere spares the light soldiers
// it reaches, his friends; his close-ins to the robot find no room for him to stop beside it, and the punch each
// was to end with goes with it rather than striking the air where he stands. The robot's health is taken by
// the bolts alone, each hit leaving the health before it less the damage; two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int c_frames = 900;

TEST(SquadPunch, TheSquadFightsWithBoltsAloneTheGrenadeSoldiersBlowsSpareItsFriendsAndNoPunchStrikesTheAir) {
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
  const std::string& output = outputs[0];

  // The squad's road into combat, in order.
  std::size_t at = 0;
  for (const char* line : {"gmCreatureAI.squad 62 tells its leader 60 it is alert\n",
                           "gmCreatureAI.squad 60 leads squad 0 into combat\n", "gmSquad.message 13 from 60 to 61 in ",
                           "gmSquad.message 13 from 60 to 62 in ", "gmCreatureLightGrunt: 60 mode patrol -> combat\n"}) {
    const std::size_t next = output.find(line, at);
    ASSERT_NE(next, std::string::npos) << line << output.substr(0, 4000);
    at = next;
  }
  for (const char* line : {"gmCreatureLightGrunt: 61 mode patrol -> combat\n", "gmCreatureLightGrunt: 62 mode patrol -> combat\n"})
    EXPECT_NE(output.find(line, at), std::string::npos) << line;

  int strikes = 0, spared = 0, bolts = 0;
  float health = 100.0f;
  std::vector<std::string> hashes[2];
  for (int run = 0; run < 2; ++run)
    for (const std::string& line : ts::OutputLines(outputs[run]))
      if (line.rfind("frame ", 0) == 0) hashes[run].push_back(line);
  for (const std::string& line : ts::OutputLines(output)) {
    int id = 0, hitType = 0, weapon = 0, melee = 0;
    unsigned long long type = 0;
    float amount = 0, left = 0;
    EXPECT_EQ(line.rfind("gmCreatureAI.punch ", 0), std::string::npos) << "a light soldier does not punch: " << line;
    if (std::sscanf(line.c_str(), "gmPunchCommand: %d strikes at", &id) == 1) {
      ++strikes;
      EXPECT_EQ(id, 80) << line;
    }
    if (line.rfind("gmMeleeAreaDamageCollisionHandler: ", 0) == 0) {
      ASSERT_EQ(std::sscanf(line.c_str(), "gmMeleeAreaDamageCollisionHandler: melee %d spares creature type 0x%llx", &melee,
                            &type),
                2)
          << "no blow lands: " << line;
      EXPECT_EQ(type, 0x400u) << "a light soldier, its friend: " << line;
      ++spared;
    }
    if (std::sscanf(line.c_str(), "gmMorphonCreature: takes %f (hit type 0x%x, weapon type %d); health %f", &amount,
                    &hitType, &weapon, &left) == 4) {
      EXPECT_TRUE(weapon == 28 || weapon == 29) << "only the soldiers' bolts: " << line;
      EXPECT_NEAR(left, health - amount, 1e-3f) << line;
      health = left;
      ++bolts;
    }
  }
  EXPECT_EQ(strikes, 0) << "no punch out of reach of the robot";
  EXPECT_GE(spared, 1) << "his blows reach a friend and spare it";
  EXPECT_GE(bolts, 1);
  EXPECT_GT(health, 0.0f) << "the robot lives through the run";
  EXPECT_EQ(hashes[0].size(), static_cast<std::size_t>(c_frames));
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";
}

}  // namespace
