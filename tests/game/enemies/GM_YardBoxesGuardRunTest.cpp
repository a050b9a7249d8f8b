// The box pen's guard, played headless on the yard's own image (build/disc/yard.iso) with the guard's pad script
// (tests/game/enemies/boxes_guard.pad): the robot walks out south-west from the centre at once, holding its fire
// till it is on the way. The light soldier beside the boxes (1610) sees the robot, takes up his guard goal and
// walks only to points within his marker's radius (12) of his post at (-27, -21.5). The medium soldier south of
// the pen (1612), who knows nothing of the robot yet, hears the guerrilla's grenades burst and investigates:
// every point he searches lies round a burst. Two runs draw alike.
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
#include <utility>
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

  // The medium soldier: investigating (never before), each point he searches at most the goal's 12 and its
  // spread (30 %) from a sound on each axis, the sound where a shell burst.
  std::vector<std::pair<float, float>> bursts;
  bool investigating = false;
  int searches = 0;
  for (const std::string& line : ts::OutputLines(outputs[0])) {
    float bx = 0, by = 0, bz = 0;
    int type = 0;
    if (std::sscanf(line.c_str(), "gmExplosionManager: explosion of weapon type %d (hit type %*x) at (%f, %f, %f)",
                    &type, &bx, &by, &bz) == 4)
      bursts.emplace_back(bx, by);
    if (line.rfind("gmCreatureMediumGrunt.mode 1612 investigating", 0) == 0) investigating = true;
    int id = 0;
    float x = 0, y = 0, sx = 0, sy = 0, cx = 0, cy = 0;
    if (std::sscanf(line.c_str(), "gmAIGoal_InvestigateArea %d at %f %f searches at %f %f round the sound at %f %f",
                    &id, &x, &y, &sx, &sy, &cx, &cy) != 7)
      continue;
    SCOPED_TRACE(line);
    EXPECT_EQ(id, 1612);
    EXPECT_TRUE(investigating) << "only once he investigates";
    bool burst = false;
    for (const auto& [ex, ey] : bursts) burst = burst || (std::fabs(ex - cx) < 0.01f && std::fabs(ey - cy) < 0.01f);
    EXPECT_TRUE(burst) << "the sound is a burst heard before";
    EXPECT_LE(std::fabs(sx - cx), 12.0f * 1.3f + 0.01f);
    EXPECT_LE(std::fabs(sy - cy), 12.0f * 1.3f + 0.01f);
    ++searches;
  }
  EXPECT_GE(searches, 2) << outputs[0];
}

}  // namespace yardBoxesGuardRunTest
