// The road's walk (tests/shell/walk.pad) played headless, as the soldiers see it: each light grunt that comes
// into play near the walker sees the player once and stays alert while it keeps him in sight.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string SoldierWalkScript() {
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  const std::string here = __FILE__;
  const std::string root = source ? source : here.substr(0, here.rfind("/tests/"));
  return ts::SampleDataFileAt(root + "/tests/shell", "walk.pad");
}

TEST(SoldierSight, EachGruntNearTheWalkSeesThePlayerOnceAndKeepsHimInSight) {
  const std::string script = SoldierWalkScript();
  ASSERT_FALSE(script.empty());
  tsTempDataRoot folder;
  folder.Write("walk.pad", script);
  const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --headless --frames 1800 --pad-script walk.pad 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  const std::vector<std::string> sightings = testsupport::LinesStartingWith(output, "gmCreatureLightGrunt ");
  // The generator's two grunts as the walker nears the ramp, then the spawner's two once the trigger fires.
  EXPECT_EQ(sightings, (std::vector<std::string>{
                           "gmCreatureLightGrunt 12 sees the player", "gmCreatureLightGrunt 11 sees the player",
                           "gmCreatureLightGrunt 42 sees the player", "gmCreatureLightGrunt 43 sees the player"}))
      << output;
}

}  // namespace
