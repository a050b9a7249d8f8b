// The road's walk (tests/shell/walk.pad) played headless, as the soldiers see it: each light grunt that comes
// into play near the walker sees the player once and stays alert while it keeps him in sight (a grunt
// suspended and resumed sees him afresh).
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

std::string SoldierWalkScript() {
  return ts::CheckoutFile("tests/shell/walk.pad");
}

TEST(SoldierSight, EachGruntNearTheWalkSeesThePlayerOnceAndKeepsHimInSight) {
  const std::string script = SoldierWalkScript();
  ASSERT_FALSE(script.empty());
  tsTempDataRoot folder;
  folder.Write("walk.pad", script);
  const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --headless --frames 1800 --pad-script walk.pad 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  const std::vector<std::string> lines = testsupport::LinesStartingWith(output, "gmCreatureLightGrunt ");
  // The generator's grunts as the walker nears the ramp, the spawner's once the trigger fires: each says it
  // once while in play, and none loses the walker, who never goes far enough nor behind anything. (The
  // sentry far from the ramp is suspended while the walker is away and, resumed, sees him afresh.)
  ASSERT_GE(lines.size(), 2u) << output;
  std::set<std::string> seen;
  const std::vector<std::string> events = testsupport::LinesStartingWith(output, "gmCreature");
  for (const std::string& line : events) {
    int id = 0;
    if (std::sscanf(line.c_str(), "gmCreatureSystem: creature %d resumes", &id) == 1) {
      seen.erase("gmCreatureLightGrunt " + std::to_string(id) + " sees the player");
      continue;
    }
    if (line.rfind("gmCreatureLightGrunt ", 0) != 0) continue;
    const std::string suffix = " sees the player";
    ASSERT_GT(line.size(), suffix.size()) << line;
    EXPECT_EQ(line.substr(line.size() - suffix.size()), suffix) << line;
    EXPECT_TRUE(seen.insert(line).second) << "said twice: " << line;
  }
  EXPECT_EQ(seen.count("gmCreatureLightGrunt 11 sees the player"), 1u) << output;
  EXPECT_EQ(seen.count("gmCreatureLightGrunt 12 sees the player"), 1u) << output;
}

}  // namespace
