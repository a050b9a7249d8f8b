// The row of light soldiers in the yard, played headless on a copy of the yard (without its pens) with the row's
// pad script (tests/game/enemies/row.pad): the three soldiers stand 10 to 14 ahead; each sees the robot at the
// centre from where it stands, is alarmed, goes from patrol to combat and fires its volleys from its place, and
// the middle one calls the others for backup; the grenade soldier behind them fights too. Their bolts take the
// robot's health while it walks ahead and fires its blaster (R1) at the middle soldier, which has come in at it:
// its shots end it and it bursts into its limbs, gone from its place in the row; two runs draw alike.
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

// The light soldiers' own figure: its grey boxes.
constexpr std::uint32_t kSoldier = 0x787878;

TEST(YardRow, TheSoldiersSeeTheRobotAlarmAndFireVolleysAndTheOneItShootsBurstsAndTwoRunsDrawAlike) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/row.pad");
  ASSERT_FALSE(script.empty());
  // The pictures count refreshes from the game's first; a game frame is two. The row as the robot walks ahead
  // (game frame 30) and after the burst (220).
  const std::vector<ts::GamePicturePixel> pixels = {
      {"soldier 10, on the left", 60, 255, 250, kSoldier},
      {"soldier 11, ahead", 60, 335, 250, kSoldier},
      {"soldier 11, ahead", 60, 330, 240, kSoldier},
      {"soldier 12, on the right", 60, 450, 265, kSoldier},
      {"the sky over the row", 60, 320, 160, 0xB8D8F0},
      {"soldier 10, still in its place", 440, 250, 250, kSoldier},
      {"soldier 12, still in its place", 440, 455, 265, kSoldier},
      {"the grenade soldier, come up beside the robot", 440, 560, 300, kSoldier},
      {"the grass where soldier 11 stood", 440, 333, 240, 0x488028},
      {"the sky over the row", 440, 320, 160, 0xB8D8F0},
  };
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, 600, pixels, outputs, {});
  if (HasFatalFailure()) return;

  // Each soldier's road as it meets the robot, read from its own lines.
  struct Road {
    bool seen = false, alarmed = false;
    float x = 0, y = 0, playerX = 0, playerY = 0;
    std::vector<std::string> modes;
    std::vector<int> calls;
    int volleys = 0;
    float volleyX = 0, volleyY = 0;
  };
  std::map<int, Road> roads;
  float robotX = 0, robotY = 0, robotHealth = 100;
  int robotHits = 0;
  bool fired = false, grenadierFights = false;
  std::map<unsigned, float> health;
  std::string death, burst;
  float burstX = 0, burstY = 0;
  for (const std::string& line : ts::OutputLines(outputs[0])) {
    int id = 0, other = 0, volley = 0;
    float a = 0, b = 0, c = 0, d = 0;
    char mode[32] = {};
    if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d at %f %f sees the player at %f %f", &id, &a, &b, &c, &d) ==
            5 &&
        !roads[id].seen)
      roads[id].seen = true, roads[id].x = a, roads[id].y = b, roads[id].playerX = c, roads[id].playerY = d;
    if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d alert reaction (sees the player%c", &id, mode) == 2)
      roads[id].alarmed = true;
    if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d mode %31[a-z >-]", &id, mode) == 2)
      roads[id].modes.push_back(mode);
    if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d calls %d for backup in %f s", &id, &other, &a) == 3) {
      EXPECT_GE(a, 0.5f) << line;
      EXPECT_LE(a, 1.0f) << line;
      roads[id].calls.push_back(other);
    }
    if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d volley %d at (%f, %f)", &id, &volley, &a, &b) == 4 &&
        roads[id].volleys++ == 0)
      roads[id].volleyX = a, roads[id].volleyY = b;
    if (line == "gmCreatureMediumGrunt.goal 20 attack") grenadierFights = true;
    if (std::sscanf(line.c_str(), "gmMorphonCreature: takes %f (hit type 0x8, weapon type %d); health %f", &a, &id,
                    &b) == 3)
      ++robotHits, robotHealth = b;
    int state = 0;
    float phase = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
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
    if (line.rfind("gmShadelingDeath: 11 dies", 0) == 0) death = line;
    if (std::sscanf(line.c_str(), "gmShadelingDeath: 11 bursts into 6 limbs at %f %f", &burstX, &burstY) == 2)
      burst = line;
  }
  const struct {
    int id;
    float x, y;
  } kRow[] = {{10, 10, -2}, {11, 12, 0}, {12, 14, 2}};
  for (const auto& soldier : kRow) {
    const Road& road = roads[soldier.id];
    ASSERT_TRUE(road.seen) << soldier.id << "\n" << outputs[0];
    // It sees the robot at the centre from where it was placed, is alarmed, and goes from patrol straight to
    // combat (the robot in sight and in range), its first volley from its place.
    EXPECT_FLOAT_EQ(road.x, soldier.x) << soldier.id;
    EXPECT_FLOAT_EQ(road.y, soldier.y) << soldier.id;
    EXPECT_FLOAT_EQ(road.playerX, 0.0f) << soldier.id;
    EXPECT_FLOAT_EQ(road.playerY, 0.0f) << soldier.id;
    EXPECT_TRUE(road.alarmed) << soldier.id;
    ASSERT_GE(road.modes.size(), 2u) << soldier.id;
    EXPECT_EQ(road.modes[0], "none -> patrol") << soldier.id;
    EXPECT_EQ(road.modes[1], "patrol -> combat") << soldier.id;
    EXPECT_GE(road.volleys, 3) << soldier.id;
    EXPECT_FLOAT_EQ(road.volleyX, soldier.x) << soldier.id;
    EXPECT_FLOAT_EQ(road.volleyY, soldier.y) << soldier.id;
  }
  // The middle soldier calls both its neighbours and the grenade soldier (all within 50) for backup, each after
  // half a second to a second; the grenade soldier fights.
  const std::vector<int>& calls = roads[11].calls;
  ASSERT_GE(calls.size(), 3u) << outputs[0];
  EXPECT_EQ(std::vector<int>(calls.begin(), calls.begin() + 3), (std::vector<int>{10, 12, 20}));
  EXPECT_TRUE(grenadierFights) << outputs[0];
  // Their bolts strike the robot again and again.
  EXPECT_EQ(robotHits, 13) << outputs[0];
  EXPECT_FLOAT_EQ(robotHealth, 43.0f);
  // It walked ahead, towards the row, before it fired.
  EXPECT_GT(robotX, 1.0f);
  EXPECT_LT(robotX, 4.0f);
  EXPECT_NEAR(robotY, 0.0f, 0.3f);
  ASSERT_TRUE(fired) << outputs[0];
  // The soldier in the middle: the blaster's shots end it, its death a burst into limbs, where it had come in at
  // the robot, and it fights no more; no other soldier dies.
  int dead = 0;
  for (const auto& [creature, left] : health) dead += left <= 0.0f ? 1 : 0;
  EXPECT_EQ(dead, 1) << outputs[0];
  EXPECT_NE(death, "") << outputs[0];
  ASSERT_NE(burst, "") << outputs[0];
  EXPECT_NEAR(burstX, 4.26f, 0.01f) << burst;
  EXPECT_NEAR(burstY, 0.27f, 0.01f) << burst;
  EXPECT_EQ(roads[11].modes.back(), "combat -> none");

  ts::ExpectGamePicturePixels(runs[0], pixels);
}

}  // namespace
