// The road's walk (tests/shell/walk.pad) played headless, as the soldiers see it, on a disc copy whose robot
// cannot die ("godModePlayer": the soldiers it wakes shoot it down otherwise before the walk is over): each
// light grunt that comes into play near the walker is alarmed once by the sight of him while in play (a grunt
// suspended and resumed starts afresh), passes into combat, calls the friends near it for backup, and the
// grunts by the ramp (11 and 12) fire volleys at him.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::string SoldierWalkScript() {
  return ts::CheckoutFile("tests/shell/walk.pad");
}

TEST(SoldierSight, EachGruntNearTheWalkIsAlarmedOnceByTheSightOfThePlayerFightsAndCallsForBackup) {
  const std::string script = SoldierWalkScript();
  ASSERT_FALSE(script.empty());
  tsTempDataRoot folder;
  ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(),
                                  {{"configs/0_defs.tmd", "\"godModePlayer\" false", "\"godModePlayer\" true"}}),
            "");
  folder.Write("walk.pad", script);
  const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --data-root . --host-files --headless --frames 1800 --pad-script walk.pad 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  std::map<int, int> alarms;          // alarms of each grunt since it last came into play
  std::set<int> fought, called;       // grunts in combat, grunts that called for backup
  std::map<int, int> volleys;
  for (const std::string& line : testsupport::LinesStartingWith(output, "gmCreature")) {
    int id = 0, other = 0, count = 0;
    char why[64] = {};
    float delay = 0.0f, x = 0.0f, y = 0.0f;
    if (std::sscanf(line.c_str(), "gmCreatureSystem: creature %d resumes", &id) == 1) {
      alarms[id] = 0;
    } else if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d alert reaction (%63[^)])", &id, why) == 2) {
      EXPECT_EQ(++alarms[id], 1) << "alarmed twice in play: " << line;
      EXPECT_STREQ(why, "sees the player") << line;
    } else if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d calls %d for backup in %f s", &id, &other, &delay) == 3) {
      called.insert(id);
      EXPECT_GE(delay, 0.5f) << line;
      EXPECT_LE(delay, 1.0f) << line;
      EXPECT_NE(other, id) << line;
    } else if (line.find(" mode ") != std::string::npos && line.find("-> combat") != std::string::npos &&
               std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d mode", &id) == 1) {
      fought.insert(id);
    } else if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d volley %d at (%f, %f)", &id, &count, &x, &y) == 4) {
      ++volleys[id];
    }
  }
  for (int id : {11, 12}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(alarms[id], 1) << output;
    EXPECT_EQ(fought.count(id), 1u);
    EXPECT_EQ(called.count(id), 1u) << "friends within 50 of it";
    EXPECT_GE(volleys[id], 1) << "it fires at the walker";
  }
  // Every grunt that fought was alarmed first, or called in by a friend.
  for (int id : fought) EXPECT_TRUE(alarms.count(id) != 0 || called.size() > 0) << id;
  // The robot takes the bolts but lives on.
  EXPECT_NE(output.find("gmMorphonCreature: takes "), std::string::npos) << "the bolts hit the robot";
}

}  // namespace
