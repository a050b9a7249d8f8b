// The row of light soldiers in the yard, played headless on a copy of the yard whose light soldiers hold their
// fire, with the row's pad script (tests/game/enemies/row_flank.pad), for the soldiers' idle and turn: each soldier,
// once its alert is over, idles on its second idle while it watches the robot, and a soldier that the
// grenade soldier's blast has thrown aside and turned away turns on the spot to face the robot again (its
// facing read back as its turn starts and ends); a picture of the turned soldier standing in its own figure.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

struct Turn {
  float startX = 0, startY = 0, endX = 0, endY = 0, x = 0, y = 0;
  bool ended = false;
};

TEST(YardRowTurn, TheSoldiersIdleWatchingTheRobotAndTurnOnTheSpotAfterIt) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/row_flank.pad");
  ASSERT_FALSE(script.empty());
  // Game frame 70 (the pictures count refreshes, two a game frame): the robot has stepped off to its right; the
  // nearest soldier (10), on the picture's left, has just turned after it.
  const std::vector<ts::GamePicturePixel> pixels = {
      {"soldier 10's chest", 140, 175, 230, 0x787878},
      {"soldier 10's belt", 140, 175, 250, 0x787878},
      {"soldier 10's legs", 140, 172, 270, 0x787878},
      {"the sky over soldier 10's helmet", 140, 175, 205, 0xB8D8F0},
      {"the grass on soldier 10's left", 140, 150, 250, 0x407828},
      {"the grass on soldier 10's right", 140, 200, 250, 0x407820},
      {"the grass under soldier 10's feet", 140, 168, 303, 0x407820},
  };
  tsTempDataRoot folder;
  ASSERT_EQ(ts::YardAtPeaceDiscCopy(folder), "");
  folder.Write("row_flank.pad", script);
  std::string output;
  const int status = testsupport::RunCommand(ts::GameOnDiscCopyCommand(folder) + " --frames 300 --pad-script row_flank.pad" +
                                                 ts::GameScreenshotArguments(pixels) + " 2>&1",
                                             output);
  ASSERT_EQ(status, 0) << output;

  std::map<int, std::vector<Turn>> turns;
  std::map<int, std::vector<int>> idles;
  float robotX = 0, robotY = 0;
  for (const std::string& line : ts::OutputLines(output)) {
    int id = 0, type = 0;
    char word[8] = {};
    float fx = 0, fy = 0, x = 0, y = 0;
    if (std::sscanf(line.c_str(), "gmCreatureLightGrunt.turn %d %7s facing (%f, %f) at (%f, %f)", &id, word, &fx, &fy,
                    &x, &y) == 6) {
      if (std::string(word) == "starts") {
        turns[id].push_back(Turn{fx, fy, 0, 0, x, y, false});
      } else if (!turns[id].empty()) {
        turns[id].back().endX = fx, turns[id].back().endY = fy, turns[id].back().ended = true;
      }
    }
    if (std::sscanf(line.c_str(), "gmCreatureLightGrunt.idle %d starts idling (type %d)", &id, &type) == 2)
      idles[id].push_back(type);
    int state = 0;
    float phase = 0, a = 0, b = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (std::sscanf(line.c_str(), "gmMorphonActor.stride %d %f feet %f %f at %f %f %f %f", &state, &phase, &a, &b, &x1,
                    &y1, &x2, &y2) == 8)
      robotX = 0.5f * (x1 + x2), robotY = 0.5f * (y1 + y2);
  }
  for (int id : {10, 11, 12}) {
    ASSERT_FALSE(idles[id].empty()) << id << "\n" << output;
    EXPECT_EQ(idles[id][0], 2) << id << ": the second idle, while it watches";
  }
  // Soldier 10, nearest the robot's path: it faces the robot at the centre, then turns after it to its right in
  // steps, on the spot, each step starting where the last ended.
  const std::vector<Turn>& nearest = turns[10];
  ASSERT_GE(nearest.size(), 3u) << output;
  EXPECT_NEAR(nearest[0].startX, -0.98f, 0.011f);
  EXPECT_NEAR(nearest[0].startY, 0.19f, 0.011f);
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    const Turn& t = nearest[i];
    EXPECT_FLOAT_EQ(t.x, 10.0f) << i;
    EXPECT_FLOAT_EQ(t.y, -2.0f) << i;
    if (!t.ended) continue;
    EXPECT_NEAR(t.endX * t.endX + t.endY * t.endY, 1.0f, 0.03f) << i;
    // Each step turns it anticlockwise: the robot, gone off to the robot's right, is on the soldier's left.
    const float cross = t.startX * t.endY - t.startY * t.endX;
    EXPECT_GE(cross, -0.005f) << i;
    if (i + 1 < nearest.size()) {
      EXPECT_NEAR(nearest[i + 1].startX, t.endX, 0.011f) << i;
      EXPECT_NEAR(nearest[i + 1].startY, t.endY, 0.011f) << i;
    }
  }
  // By the end it has come round from facing a little to the left of -x to facing well to the right of it (more
  // than 25 degrees), after the robot.
  const Turn& last = nearest.back().ended ? nearest.back() : nearest[nearest.size() - 2];
  EXPECT_LT(last.endY, -0.25f) << output;
  EXPECT_LT(last.endX, 0.0f);
  // The robot went off to the row's right and ahead.
  EXPECT_LT(robotY, -4.0f);
  EXPECT_GT(robotX, 2.0f);
  ts::ExpectGamePicturePixels(folder, pixels);
}

}  // namespace
