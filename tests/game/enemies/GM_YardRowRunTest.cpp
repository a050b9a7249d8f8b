// The row of light soldiers in the yard, played headless on a copy of the yard whose light soldiers hold their
// fire, with the row's pad script (tests/game/enemies/row.pad): the three soldiers stand 10 to 14 ahead, each
// turning to face the robot as it first sees it and turning after it as it walks ahead and turns; the grenade
// soldier's grenade and the robot's blaster (R1) take the middle one's health, and it bursts into its limbs,
// gone from the picture; two runs draw alike.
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

struct Facing {
  float faceX = 0, faceY = 0, x = 0, y = 0;
};

// The light soldiers' own figure: its grey boxes.
constexpr std::uint32_t kSoldier = 0x787878;

TEST(YardRow, TheSoldiersTurnToTheRobotAndTheOneItShootsBurstsAndTwoRunsDrawAlike) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/row.pad");
  ASSERT_FALSE(script.empty());
  // The pictures count refreshes from the game's first; a game frame is two. The row as the robot arrives (game
  // frame 30) and after the burst (220).
  const std::vector<ts::GamePicturePixel> pixels = {
      {"soldier 10, on the left", 60, 257, 250, kSoldier},
      {"soldier 11, ahead", 60, 333, 240, kSoldier},
      {"soldier 11, ahead", 60, 330, 250, kSoldier},
      {"soldier 12, on the right", 60, 440, 245, kSoldier},
      {"the sky over the row", 60, 320, 160, 0xB8D8F0},
      {"soldier 10, turned after the robot", 440, 240, 260, kSoldier},
      {"soldier 10, turned after the robot", 440, 255, 235, kSoldier},
      {"soldier 12, turned after the robot", 440, 450, 240, kSoldier},
      {"the grass where soldier 11 stood, burst, scorched", 440, 333, 240, 0x203010},
      {"the sky over the row", 440, 320, 160, 0xB8D8F0},
  };
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRunsAtPeace(runs, script, 600, pixels, outputs);
  if (HasFatalFailure()) return;

  // Each soldier's facings as it sees the robot: first back along -x from where it stands in the row, then
  // turned after the robot, which has walked ahead and turned.
  std::map<int, std::vector<Facing>> facings;
  float robotX = 0, robotY = 0;
  bool fired = false;
  std::map<unsigned, float> health;
  std::string death, burst;
  int grenades = 0;
  for (const std::string& line : ts::OutputLines(outputs[0])) {
    int id = 0;
    Facing f;
    if (std::sscanf(line.c_str(), "gmCreatureLightGrunt.alert %d faces (%f, %f) at (%f, %f)", &id, &f.faceX, &f.faceY,
                    &f.x, &f.y) == 5)
      facings[id].push_back(f);
    int state = 0;
    float phase = 0, a = 0, b = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!fired && std::sscanf(line.c_str(), "gmMorphonActor.stride %d %f feet %f %f at %f %f %f %f", &state, &phase, &a,
                              &b, &x1, &y1, &x2, &y2) == 8) {
      robotX = 0.5f * (x1 + x2);
      robotY = 0.5f * (y1 + y2);
    }
    if (line.find("\"R1\" down") != std::string::npos) fired = true;
    unsigned creature = 0;
    float left = 0;
    if (std::sscanf(line.c_str(), "gmWeaponDirectCollisionHandler: creature %u of type 0x400 struck, health %f",
                    &creature, &left) == 2)
      health[creature] = left;
    float gx = 0, gy = 0, gz = 0;
    if (std::sscanf(line.c_str(), "gmArtilleryCollisionHandler: a GrenadeMG shell detonates on contact at (%f, %f, %f)",
                    &gx, &gy, &gz) == 3) {
      ++grenades;
      EXPECT_NEAR(gx, 12.0f, 0.5f) << line;
      EXPECT_NEAR(gy, 0.0f, 0.5f) << line;
    }
    if (line.rfind("gmShadelingDeath: 11 dies", 0) == 0) death = line;
    if (line.rfind("gmShadelingDeath: 11 bursts into ", 0) == 0) burst = line;
  }
  const struct {
    int id;
    float x, y;
  } kRow[] = {{10, 10, -2}, {11, 12, 0}, {12, 14, 2}};
  for (const auto& soldier : kRow) {
    const std::vector<Facing>& seen = facings[soldier.id];
    ASSERT_GE(seen.size(), 2u) << soldier.id << "\n" << outputs[0];
    EXPECT_FLOAT_EQ(seen[0].x, soldier.x) << soldier.id;
    EXPECT_FLOAT_EQ(seen[0].y, soldier.y) << soldier.id;
    EXPECT_FLOAT_EQ(seen[0].faceX, -1.0f) << soldier.id << " faces the robot at the centre";
  }
  // The outer two turn towards the robot, now on the row's axis; the middle one still faces it.
  EXPECT_GT(facings[10][1].faceY, 0.1f);
  EXPECT_LT(facings[12][1].faceY, -0.1f);
  EXPECT_FLOAT_EQ(facings[11][1].faceX, -1.0f);
  // It walked ahead, towards the row, before it fired.
  EXPECT_GT(robotX, 1.0f);
  EXPECT_LT(robotX, 4.0f);
  EXPECT_NEAR(robotY, 0.0f, 0.3f);
  ASSERT_TRUE(fired) << outputs[0];
  // The soldier in the middle: the grenade soldier's grenade bursts on it and the blaster's shots end it, its
  // death a burst into limbs.
  int dead = 0;
  for (const auto& [creature, left] : health) dead += left <= 0.0f ? 1 : 0;
  EXPECT_EQ(grenades, 1) << outputs[0];
  EXPECT_EQ(dead, 1) << outputs[0];
  EXPECT_NE(death, "") << outputs[0];
  EXPECT_NE(burst, "") << outputs[0];

  ts::ExpectGamePicturePixels(runs[0], pixels);
}

}  // namespace
