// The medium soldier fighting from cover as the headless game plays it (tests/game/flow/cover-run.pad): on a
// copy of the sample disc without the soldiers that would crowd the player (the squad, the sentry, the one on
// the ramp and the one beyond BoxC), the player walks back and stands west of BoxC. The medium soldier south-
// east of the box takes the cover goal for the row of cover points bent round the box, at the row's last point
// (the one behind the box from the player), moves for it, steps out round the box to a place with room to
// stand and fires volleys there, then makes for cover again. Its goal and cover states are debug lines; and the
// camera behind the player shows the soldier out of cover, beside him on the right, while it fires.
// A long run: some 1,050 refreshes.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace gameCoverRunTest {

// The soldiers left out: each one's "Generate" turned off.
std::vector<tsDiscChange> WithoutCrowd() {
  std::vector<tsDiscChange> changes;
  const struct {
    int id;
    const char* place;
  } left[] = {{31, "5.6 3.2 0.3\n\t\tDefault"},
              {50, "1.5 -7.5 0\n\t\tNotDefault 0.7071068 0 0 0.7071068"},
              {60, "-7.5 5.5 0\n\t\tNotDefault 0.7071068 0 0 0.7071068"},
              {61, "0.5 5.5 0\n\t\tNotDefault 0.7071068 0 0 0.7071068"},
              {62, "-7.5 -2.5 0\n\t\tNotDefault 0.7071068 0 0 0.7071068"},
              {63, "-6 -6 0\n\t\tNotDefault 0.7071068 0 0 -0.7071068"}};
  for (const auto& soldier : left) {
    const std::string head = "ObjectId:       " + std::to_string(soldier.id) + "\n\t\tNotDefault " + soldier.place;
    changes.push_back({"Levels/Sample/creature.tdb", head + "\n\t\tNotDefault true\n", head + "\n\t\tNotDefault false\n"});
  }
  return changes;
}

std::string CoverRunScript() {
  return ts::CheckoutFile("tests/game/flow/cover-run.pad");
}

struct CoverLine {
  int state;
  float x, y, pointX, pointY;
};

// BoxC's footprint: centred on (0, -4), turned 45 degrees, 2 across.
bool CoverRunInBoxC(float x, float y) {
  const float u = (x + y + 4.0f) * 0.70710678f;
  const float v = (y + 4.0f - x) * 0.70710678f;
  return std::fabs(u) < 1.0f && std::fabs(v) < 1.0f;
}

// The game frames of the two pictures: before the soldier comes round the box, and while it stands out of
// cover between its first and second volleys (some 413 and 448 game frames into the run).
constexpr int kCoverRunBefore = 150;
constexpr int kCoverRunShooting = 420;
// The medium soldier's figure: a flat grey.
constexpr std::uint32_t kCoverRunSoldierGrey = 0x787878;

}  // namespace gameCoverRunTest

TEST(GameCoverRun, TheMediumSoldierMakesForTheCoverBehindBoxCStepsOutRoundItToShootAndMakesForCoverAgain) {
  using namespace gameCoverRunTest;
  ASSERT_FALSE(CoverRunScript().empty());
  tsTempDataRoot folder;
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_EQ(tsCopyDiscWithChanges(disc, folder.Folder(), WithoutCrowd()), "");
  folder.Write("cover-run.pad", CoverRunScript());
  // The soldier fires its first volley from outside some 920 refreshes into the run.
  const std::string command = ts::GameOnDiscCopyCommand(folder) +
                              " --frames 1050 --pad-script cover-run.pad --game-screenshot " +
                              std::to_string(kCoverRunBefore) + " --game-screenshot " +
                              std::to_string(kCoverRunShooting) + " 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output.substr(0, 2000);

  std::vector<std::string> goals;
  std::vector<CoverLine> states;
  std::vector<std::pair<float, float>> volleysOut;  // volleys while it stands out of cover
  int lastState = -1;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    char goal[16] = {};
    CoverLine c{};
    float x = 0.0f, y = 0.0f;
    int id = 0, count = 0;
    if (std::sscanf(line.c_str(), "gmCreatureMediumGrunt.goal %d %15s", &id, goal) == 2) {
      EXPECT_EQ(id, 80);
      goals.push_back(goal);
    } else if (std::sscanf(line.c_str(), "gmCreatureMediumGrunt.cover %d %d at (%f, %f) point (%f, %f)", &id, &c.state,
                           &c.x, &c.y, &c.pointX, &c.pointY) == 6) {
      states.push_back(c);
      lastState = c.state;
    } else if (std::sscanf(line.c_str(), "gmCreatureMediumGrunt.volley %d %d at (%f, %f)", &id, &count, &x, &y) == 4) {
      if (lastState == 4) volleysOut.emplace_back(x, y);
    }
  }
  ASSERT_FALSE(goals.empty()) << output.substr(0, 3000);
  EXPECT_EQ(goals.front(), "attack") << "it fights in the open until it knows of cover";
  ASSERT_FALSE(states.empty()) << "it takes the cover goal";
  // Its point: the bent row's last, out in the open south-east of the box, where it has room to stop.
  for (const CoverLine& c : states) {
    EXPECT_NEAR(c.pointX, 4.3f, 0.01f);
    EXPECT_NEAR(c.pointY, -5.8f, 0.01f);
    EXPECT_FALSE(CoverRunInBoxC(c.x, c.y));
  }
  EXPECT_EQ(states.front().state, 6) << "first it makes for the point";
  // Then out (3), shooting (4) and back for cover (6), in that order.
  std::size_t out = 0, shooting = 0, back = 0;
  for (std::size_t i = 1; i < states.size(); ++i) {
    if (out == 0 && states[i].state == 3) out = i;
    if (out != 0 && shooting == 0 && states[i].state == 4) shooting = i;
    if (shooting != 0 && back == 0 && states[i].state == 6) back = i;
  }
  ASSERT_NE(out, 0u) << "it steps out";
  ASSERT_NE(shooting, 0u) << "it finds a place to shoot from";
  EXPECT_NE(back, 0u) << "it makes for cover again once its volleys are done";
  // The place it shoots from: round the box on the player's side (west of it), far from the cover point.
  const CoverLine& stand = states[shooting];
  EXPECT_LT(stand.x, -2.0f);
  EXPECT_GT(std::hypot(stand.x - stand.pointX, stand.y - stand.pointY), 6.0f);
  ASSERT_FALSE(volleysOut.empty()) << "volleys from where it stepped out to";
  for (const auto& [x, y] : volleysOut) {
    EXPECT_NEAR(x, stand.x, 0.01f);
    EXPECT_NEAR(y, stand.y, 0.01f);
  }

  // The pictures: where the soldier stands beside the player while it shoots, the sky showed before it came.
  tlImage before, whileShooting;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(kCoverRunBefore) + ".png", before));
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(kCoverRunShooting) + ".png", whileShooting));
  const struct {
    int x, y;
    std::uint32_t sky;
  } onSoldier[] = {{464, 180, 0xB8D8F0}, {472, 185, 0xB8D8F0}, {480, 190, 0xB8D8F0}, {466, 200, 0xB8D8F0}};
  for (const auto& p : onSoldier) {
    EXPECT_EQ(before.At(p.x, p.y) & 0xFFFFFF, p.sky) << p.x << "," << p.y;
    EXPECT_EQ(whileShooting.At(p.x, p.y) & 0xFFFFFF, kCoverRunSoldierGrey) << p.x << "," << p.y;
  }
  // Its head's dark visor, and the sky (through the pool's water) beside the figure.
  EXPECT_EQ(whileShooting.At(452, 160) & 0xFFFFFF, 0x101820u);
  EXPECT_EQ(whileShooting.At(433, 185) & 0xFFFFFF, 0xA8C0D8u);
}
