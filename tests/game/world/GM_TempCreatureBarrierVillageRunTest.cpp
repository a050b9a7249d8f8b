// The village's destructible creature barrier in the headless game. On the village's image
// (build/disc/village.iso) it stands across the road east before the far gate, at (144, 0), 3 units wide.
// On a disc copy that moves it onto the road 45 units east of the arrival, the pad script
// tests/game/world/barrier.pad walks the robot towards it and holds R1: the shots strike it, each lowering its
// 10 points of health, and the one that takes it below 0 breaks it. Before, the grey box stands in the middle
// of the picture ahead of the robot; after, the road beyond shows there.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_PicturePixels.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gmTempCreatureBarrierVillageRunTest {

constexpr int c_beforeShot = 212;
constexpr int c_afterShot = 850;

std::vector<std::string> Lines(const std::string& output, const std::string& prefix) {
  return testsupport::LinesStartingWith(output, prefix);
}

TEST(TempCreatureBarrierVillage, TheBarrierStandsOnTheRoadEastBeforeTheFarGate) {
  tsTempDataRoot root;
  std::string output;
  ASSERT_EQ(testsupport::RunCommand("cd '" + root.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" +
                                        (ts::BuiltDisc() / "village.iso").string() +
                                        "' --no-intro --headless --frames 40 2>&1",
                                    output),
            0)
      << output;
  EXPECT_EQ(Lines(output, "gmTempCreatureBarrier: "),
            (std::vector<std::string>{"gmTempCreatureBarrier: barrier 3110 of type 2 stands at (144.00, 0.00, 0.75), "
                                      "half size 1.50, health 10.00"}))
      << output;
}

class TempCreatureBarrierRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_root = new tsTempDataRoot;
    const std::string barrier = "\t\tObjectId:       3110\n\t\tNotDefault 144 0 0\n";
    ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), s_root->Folder(),
                                    {{"configs/0_defs.tmd", "\"levelDirectory\" \"\" \"\"",
                                      "\"levelDirectory\" \"Levels/Village/\" \"\""},
                                     {"Levels/Village/creature.tdb", barrier,
                                      "\t\tObjectId:       3110\n\t\tNotDefault -55 0 0\n"}}),
              "");
    std::ifstream pad(std::string(ROBOTS_SOURCE_DIR) + "/tests/game/world/barrier.pad");
    std::ostringstream script;
    script << pad.rdbuf();
    s_root->Write("barrier.pad", script.str());
    s_status = testsupport::RunCommand("cd '" + s_root->Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                                           "' --data-root . --host-files --no-intro --headless --frames 900"
                                           " --pad-script barrier.pad --game-screenshot " +
                                           std::to_string(c_beforeShot) + " --game-screenshot " +
                                           std::to_string(c_afterShot) + " 2>&1",
                                       *s_output);
  }
  static void TearDownTestSuite() {
    delete s_root;
    s_root = nullptr;
  }
  static tlImage Picture(int frame) {
    tlImage picture;
    EXPECT_TRUE(tlReadPng(s_root->Folder() + "/game-screenshot-" + std::to_string(frame) + ".png", picture))
        << frame;
    return picture;
  }

  static tsTempDataRoot* s_root;
  static std::string* s_output;
  static int s_status;
};

tsTempDataRoot* TempCreatureBarrierRun::s_root = nullptr;
std::string* TempCreatureBarrierRun::s_output = new std::string;
int TempCreatureBarrierRun::s_status = -1;

TEST_F(TempCreatureBarrierRun, ShotsLowerItsHealthAndTheOneThatTakesItBelowZeroBreaksIt) {
  ASSERT_EQ(s_status, 0) << *s_output;
  const std::string& out = *s_output;
  ASSERT_NE(out.find("gmTempCreatureBarrier: barrier 3110 of type 2 stands at (-55.00, 0.00, 0.75)"),
            std::string::npos)
      << out;
  const std::vector<std::string> hits = Lines(out, "gmTempCreatureBarrier: barrier 3110 takes ");
  ASSERT_GE(hits.size(), 2u) << out;
  float last = 10.0f;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    SCOPED_TRACE(hits[i]);
    float amount = 0.0f, health = 0.0f;
    ASSERT_EQ(std::sscanf(hits[i].c_str(), "gmTempCreatureBarrier: barrier 3110 takes %f, health %f", &amount, &health),
              2);
    EXPECT_GT(amount, 0.0f);
    EXPECT_NEAR(health, last - amount, 0.02f) << "each hit takes its amount off";
    if (i + 1 < hits.size()) EXPECT_GE(health, 0.0f) << "standing while it has health";
    else EXPECT_LT(health, 0.0f) << "the last hit took it below 0";
    last = health;
  }
  const std::size_t breaks = out.find("gmTempCreatureBarrier: barrier 3110 breaks");
  ASSERT_NE(breaks, std::string::npos) << out;
  EXPECT_GT(breaks, out.find(hits.back())) << "it breaks on the last hit";
  EXPECT_EQ(out.find("gmTempCreatureBarrier: barrier 3110 breaks", breaks + 1), std::string::npos) << "once";
}

}  // namespace gmTempCreatureBarrierVillageRunTest

namespace gmTempCreatureBarrierVillageRunTest {

// Grey as the barrier's vertices are: the three channels alike, neither dark nor white.
bool Grey(std::uint32_t rgb) {
  const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  return std::abs(r - g) <= 6 && std::abs(g - b) <= 6 && r > 70 && r < 200;
}

TEST_F(TempCreatureBarrierRun, TheGreyBoxAheadIsGoneOnceItBreaks) {
  ASSERT_EQ(s_status, 0) << *s_output;
  const tlImage before = Picture(c_beforeShot);
  const tlImage after = Picture(c_afterShot);
  // Across the box's face ahead of the robot, below and beside the aiming ring.
  const int points[][2] = {{305, 232}, {325, 238}, {345, 232}, {348, 210}};
  for (const auto& p : points) {
    SCOPED_TRACE(::testing::Message() << p[0] << ", " << p[1]);
    EXPECT_TRUE(Grey(tsRgb(before, p[0], p[1]))) << std::hex << tsRgb(before, p[0], p[1]);
    EXPECT_FALSE(Grey(tsRgb(after, p[0], p[1]))) << std::hex << tsRgb(after, p[0], p[1]);
  }
}

}  // namespace gmTempCreatureBarrierVillageRunTest
