// The row of light soldiers in the yard, played headless on a copy of the yard (without its pens) with the row's
// flanking pad script (tests/game/enemies/row_flank.pad): the robot steps off to its right and walks ahead along
// the row's right, then turns to look back along it. The nearest soldier (10) sees it at the centre from its
// place, is alarmed and fights it from there the whole run, never leaving combat: its volleys leave from where it
// stands, aimed after the robot, and its bolts land off to the row's right where the robot has gone; a picture of
// it standing in its own figure.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(YardRowTurn, TheNearestSoldierFightsTheFlankingRobotFromItsPlaceAndAimsAfterIt) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/row_flank.pad");
  ASSERT_FALSE(script.empty());
  // Game frame 70 (the pictures count refreshes, two a game frame): the robot has stepped off to its right; the
  // nearest soldier (10), on the picture's left, stands where it was placed.
  const std::vector<ts::GamePicturePixel> pixels = {
      {"soldier 10's chest", 140, 175, 230, 0x787878},
      {"soldier 10's belt", 140, 175, 250, 0x787878},
      {"soldier 10's legs", 140, 172, 270, 0x787878},
      {"the sky over soldier 10's helmet", 140, 175, 205, 0xB8D8F0},
      {"the grass on soldier 10's left", 140, 150, 250, 0x407828},
      {"the grass on soldier 10's right", 140, 200, 250, 0x407820},
      // In its circle shadow, which the ecosystem's shadow texture lays on the grass (0x407820 in the open).
      {"the grass under soldier 10's feet, in its shadow", 140, 168, 303, 0x284020},
  };
  tsTempDataRoot folder;
  ASSERT_EQ(ts::YardDiscCopy(folder), "");
  folder.Write("row_flank.pad", script);
  std::string output;
  const int status = testsupport::RunCommand(ts::GameOnDiscCopyCommand(folder) + " --frames 300 --pad-script row_flank.pad" +
                                                 ts::GameScreenshotArguments(pixels) + " 2>&1",
                                             output);
  ASSERT_EQ(status, 0) << output;

  bool seen = false, alarmed = false;
  float seenX = 0, seenY = 0, playerX = 1, playerY = 1;
  std::vector<std::string> modes;
  struct Volley {
    int number;
    float x, y;
  };
  std::vector<Volley> volleys;
  // Where the robot is (the middle of its feet on its last stride) and the row's bolts that land off to the
  // row's right once it has gone there.
  float robotX = 0, robotY = 0;
  int boltsOffToTheRight = 0;
  for (const std::string& line : ts::OutputLines(output)) {
    float a = 0, b = 0, c = 0, d = 0;
    int number = 0;
    char mode[32] = {};
    if (!seen && std::sscanf(line.c_str(), "gmCreatureLightGrunt: 10 at %f %f sees the player at %f %f", &a, &b, &c,
                             &d) == 4)
      seen = true, seenX = a, seenY = b, playerX = c, playerY = d;
    if (line == "gmCreatureLightGrunt: 10 alert reaction (sees the player)") alarmed = true;
    if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: 10 mode %31[a-z >-]", mode) == 1) modes.push_back(mode);
    if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: 10 volley %d at (%f, %f)", &number, &a, &b) == 3)
      volleys.push_back({number, a, b});
    int state = 0;
    float phase = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (std::sscanf(line.c_str(), "gmMorphonActor.stride %d %f feet %f %f at %f %f %f %f", &state, &phase, &a, &b, &x1,
                    &y1, &x2, &y2) == 8)
      robotX = 0.5f * (x1 + x2), robotY = 0.5f * (y1 + y2);
    if (std::sscanf(line.c_str(), "gmEnergyBlastProjectile: LaserLG strikes the world at (%f, %f", &a, &b) == 2 &&
        robotY < -4.0f && b < -4.0f)
      ++boltsOffToTheRight;
  }
  // It sees the robot at the centre from where it was placed, is alarmed and goes from patrol to combat, which
  // it keeps to the end.
  ASSERT_TRUE(seen) << output;
  EXPECT_FLOAT_EQ(seenX, 10.0f);
  EXPECT_FLOAT_EQ(seenY, -2.0f);
  EXPECT_FLOAT_EQ(playerX, 0.0f);
  EXPECT_FLOAT_EQ(playerY, 0.0f);
  EXPECT_TRUE(alarmed) << output;
  EXPECT_EQ(modes, (std::vector<std::string>{"none -> patrol", "patrol -> combat"})) << output;
  // Its volleys, one after the other, from its place: it turns on the spot to fire after the robot.
  ASSERT_EQ(volleys.size(), 2u) << output;
  for (std::size_t i = 0; i < volleys.size(); ++i) {
    EXPECT_EQ(volleys[i].number, static_cast<int>(i + 1));
    EXPECT_FLOAT_EQ(volleys[i].x, 10.0f) << i;
    EXPECT_FLOAT_EQ(volleys[i].y, -2.0f) << i;
  }
  EXPECT_GE(boltsOffToTheRight, 1) << output;
  // The robot went off to the row's right and ahead.
  EXPECT_LT(robotY, -4.0f);
  EXPECT_GT(robotX, 2.0f);
  ts::ExpectGamePicturePixels(folder, pixels);
}

}  // namespace
