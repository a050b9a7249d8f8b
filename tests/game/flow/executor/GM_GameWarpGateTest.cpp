// The sample level's warp gate 0: the robot arrives through it, 14 units before it along its facing, where the
// level manager first put him; the same in every run.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GameWarpGate, TheRobotArrivesFourteenUnitsBeforeGateZero) {
  tsTempDataRoot folder;
  const std::string command =
      "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --no-intro --headless --frames 200 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  const std::vector<std::string> arrivals = testsupport::LinesStartingWith(output, "gmMorphonCreature: arrives");
  ASSERT_FALSE(arrivals.empty()) << output;
  for (const std::string& line : arrivals)
    EXPECT_EQ(line, "gmMorphonCreature: arrives through warp gate 0 at (-2.00, 1.00, 0.00) heading 0.0");
  EXPECT_EQ(output.find("no warp gate to start at"), std::string::npos);
}

}  // namespace
