// The warp gates in the game, on the sample level played without its soldiers ("spawnCreatures" "PlayerOnly":
// the gates stay). The robot arrives through gate 0, which opens round him offering no prompt; he runs on east
// off the ground's edge and, more than 27 units from the open gate as he falls, it closes behind him: its portal
// shrinks, its edge fades, its animation runs back and it stands closed. On a copy whose gate carries another
// number the robot starts at the origin, 16 units from the dormant gate, which offers its prompt in the HUD's
// context band; Cross opens the gate, whose name then shows in the band.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace warpGateRunTest {

bool Has(const std::string& output, const std::string& line) { return output.find(line + "\n") != std::string::npos; }

// Where a line stands in the output (npos when it does not).
std::size_t At(const std::string& output, const std::string& line) { return output.find(line + "\n"); }

std::string Gate(int gate, int from, int to) {
  return "gmCreatureWarpGate: gate " + std::to_string(gate) + " goes from state " + std::to_string(from) + " to " +
         std::to_string(to);
}

// The HUD's context band across the picture's foot.
constexpr std::uint32_t kBand = 0x485068;

// The sample level without its soldiers (their shots and sounds aside, the gates stay).
tsDiscChange PlayerOnly() { return {"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}; }

std::string RunOnCopy(const tsTempDataRoot& root, const std::string& pad, const std::string& arguments) {
  root.Write("gate.pad", pad);
  std::string output;
  const int status = testsupport::RunCommand(
      ts::GameOnDiscCopyCommand(root) + " --pad-script gate.pad " + arguments + " 2>&1", output);
  return status == 0 ? output : "status " + std::to_string(status) + "\n" + output;
}

// Arrived through gate 0 (14 units east of it, facing east), the robot runs on east off the ground's edge and
// falls: more than 27 units from the open gate, it closes behind him.
TEST(SampleWarpGateRun, TheGateTheRobotArrivesThroughOpensRoundHimAndClosesOnceHeIsMoreThanTwentySevenAway) {
  const tsTempDataRoot root;
  ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), root.Folder(), {PlayerOnly()}), "");
  const std::string output =
      RunOnCopy(root, "0 0 -\n10 0 - 128 128 128 0\n400 0 - 128 128 128 128\n", "--frames 1200 --game-screenshot 100");
  ASSERT_EQ(output.rfind("status ", 0), std::string::npos) << output;
  EXPECT_TRUE(Has(output, "gmMorphonCreature: arrives through warp gate 0 at (-2.00, 1.00, 0.00) heading 0.0")) << output;
  // Open round the arrival, then closed behind him, each step in order.
  std::size_t last = 0;
  for (const auto& [from, to] : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}}) {
    const std::size_t at = At(output, Gate(0, from, to));
    ASSERT_NE(at, std::string::npos) << Gate(0, from, to) << "\n" << output;
    EXPECT_GT(at, last) << Gate(0, from, to);
    last = at;
  }
  // The gate opening for him offers no prompt: no band across the picture's foot.
  for (const int x : {20, 600}) EXPECT_NE(ts::GameScreenshotRgb(root, 100, x, 378), kBand) << x;
}

// On a copy whose gate is numbered 2 (the game's last gate used is 0: no gate to arrive through) the robot starts
// at the origin, 16 units from the dormant gate: the gate offers its prompt, the HUD's context band. Cross opens
// it: unlocked and named (its name in the same band for 5 s), it opens.
constexpr int kPrompt = 120, kNamed = 600;

TEST(SampleWarpGateRun, WithinTwentyUnitsTheDormantGateOffersItsPromptAndCrossOpensItShowingItsName) {
  const tsTempDataRoot root;
  ASSERT_EQ(tsCopyDiscWithChanges(
                ts::BuiltDisc(), root.Folder(),
                {PlayerOnly(),
                 {"Levels/Sample/creature.tdb", "ObjectId:       46\n\t\tNotDefault -16 1 0\n\t\tNotDefault 1 0 0 0\n\t\tNotDefault true\n\t\tNotDefault 0\n",
                  "ObjectId:       46\n\t\tNotDefault -16 1 0\n\t\tNotDefault 1 0 0 0\n\t\tNotDefault true\n\t\tNotDefault 2\n"}}),
            "");
  const std::string output = RunOnCopy(
      root, "0 0 -\n150 0 Cross\n154 0 -\n",
      "--frames 900 --game-screenshot " + std::to_string(kPrompt) + " --game-screenshot " + std::to_string(kNamed));
  ASSERT_EQ(output.rfind("status ", 0), std::string::npos) << output;
  EXPECT_TRUE(Has(output, "gmMorphonCreature: no warp gate to start at: the robot stays where it is")) << output;
  EXPECT_TRUE(Has(output, "gmCreatureWarpGate: gate 2 activated")) << output;
  EXPECT_LT(At(output, "gmCreatureWarpGate: gate 2 activated"), At(output, Gate(2, 0, 1)));
  EXPECT_NE(At(output, Gate(2, 3, 4)), std::string::npos) << "the gate opens";
  // The band shows the activation prompt first (its text, "HQ_WARPGATE_ACTIVATION", over it), then the
  // gate's name; both across the foot of the picture, clear of the robot.
  for (const int frame : {kPrompt, kNamed}) {
    for (const int x : {20, 600}) EXPECT_EQ(ts::GameScreenshotRgb(root, frame, x, 378), kBand) << "the band at refresh " << frame;
    EXPECT_NE(ts::GameScreenshotRgb(root, frame, 20, 420), kBand) << "ground under the band at refresh " << frame;
  }
}

}  // namespace warpGateRunTest
