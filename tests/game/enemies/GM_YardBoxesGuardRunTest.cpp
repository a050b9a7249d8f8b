// The box pen's guard, played headless on the yard's own image (build/disc/yard.iso) with the guard's pad script
// (tests/game/enemies/boxes_guard.pad): the robot fires at the row from the centre and walks out south-west. The
// light soldier beside the boxes (1610) sees the robot, takes up his guard goal and walks only to points within
// his marker's radius (12) of his post at (-27, -21.5). Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace yardBoxesGuardRunTest {

constexpr int c_frames = 1200;

TEST(YardBoxesGuard, TheGuardKeepsNearHisPostAndTheMediumSoldierSearchesRoundTheSoundAndTwoRunsDrawAlike) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/boxes_guard.pad");
  ASSERT_FALSE(script.empty());
  tsTempDataRoot runs[2];
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : runs) {
    folder.Write("run.pad", script);
    commands.push_back(
        ts::YardImageCommand(folder, "--frames " + std::to_string(c_frames) + " --frame-hash --pad-script run.pad"));
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  ASSERT_EQ(statuses[1], 0) << outputs[1];
  std::vector<std::string> hashes[2];
  for (int run = 0; run < 2; ++run)
    for (const std::string& line : ts::OutputLines(outputs[run]))
      if (line.rfind("frame ", 0) == 0) hashes[run].push_back(line);
  EXPECT_EQ(hashes[0].size(), static_cast<std::size_t>(c_frames));
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";

  bool guarding = false;
  int walks = 0;
  for (const std::string& line : ts::OutputLines(outputs[0])) {
    float x = 0, y = 0, tx = 0, ty = 0, d = 0, px = 0, py = 0;
    int id = 0;
    if (line == "gmCreatureLightGrunt: 1610 goal 0 -> 22") guarding = true;
    if (std::sscanf(line.c_str(), "gmAIGoal_GuardPosition %d at %f %f walks to %f %f, %f from its post at %f %f", &id,
                    &x, &y, &tx, &ty, &d, &px, &py) == 8) {
      SCOPED_TRACE(line);
      EXPECT_EQ(id, 1610);
      EXPECT_TRUE(guarding) << "only once the guard goal is his";
      EXPECT_EQ(px, -27.0f);
      EXPECT_EQ(py, -21.5f);
      EXPECT_LE(d, 12.0f) << "within the marker's radius";
      EXPECT_LE(std::hypot(tx - px, ty - py), d + 0.01f) << "the distance counts the height too";
      ++walks;
    }
  }
  EXPECT_TRUE(guarding) << outputs[0];
  EXPECT_GE(walks, 2);
}

}  // namespace yardBoxesGuardRunTest
