// The north-west pen's shield-arm soldier (1800) moved west of the east hill, played headless on a copy of the yard
// with the pen's soldier alone (the row, the grenade soldier, the sergeant's pen, the flyers, the heavy soldiers,
// the hill's spider tank, the field's and the box pen's creatures left out), with the pad script
// tests/game/enemies/shieldarm_hop.pad. The copy makes the soldier at the level's start at (12, -36) facing east,
// brings its kind's combat range down to 15 (so that the robot, 18 beyond the hill's top, is out of it there), and
// moves the warp gate so that the robot arrives east of the hill at (62, -36), facing the hill a little north of
// west. The robot fires at the hill's face; the soldier, alerted, curls up into its ball and rolls up the hill
// towards where it saw the robot, to the jump off the hill's top (4 high), hops off it along its arc (up a little
// over the top's edge, then down to the ground beyond, at the hop's 40 a second), lands on the ground, rolls on,
// unwraps once the robot is within its combat range and fires its lasers at it, the right one and then the left
// in turn, ever faster, its bolts ("LaserSA", green) flying at the robot. The pictures show the ball in the air over
// the hill's top, then rolling on the ground below its face, and a bolt leaving the standing soldier's arm and
// flying down the line to the robot. Two runs draw alike.
// A second run (tests/game/enemies/shieldarm_unwrap.pad) puts the soldier at (-5, 15) facing the robot, which arrives
// at (-50, 0) facing east and walks east: seeing it beyond its combat range, the soldier closes in leading it
// (goal 12), rolling as a ball at the chase's speed to a point ahead of the robot's way; its swaps of side used
// up, it turns its back to its heading and unwraps with a leap (the unwrap command, kept on the
// ground) to a point 14 ahead, and fights from where it lands. Its picture shows the soldier mid-leap.
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace yardShieldArmHopRunTest {

constexpr int c_frames = 640;
constexpr int c_combatRange = 15;
constexpr int c_unwrapFrames = 900;

// The changes of a copy (on a copy with the pens but the wall pen's) with the north-west pen's shield-arm soldier
// alone, made at the level's start, placed and turned by `placeAndTurn` (its record's position and orientation
// lines' values), the warp gate changed by `gate`.
std::vector<tsDiscChange> SoldierAloneChanges(const tsDiscChange& gate, const std::string& placeAndTurn) {
  const std::string file = "Levels/Yard/creature.tdb";
  std::vector<tsDiscChange> changes = {gate};
  changes = ts::JoinedChanges(
      changes, ts::YardCreaturesLeftOutChanges(ts::JoinedIds(ts::JoinedIds({10, 11, 12, 20}, ts::YardSargePenIds()),
                                                             {1810, 1815, 1816, 1820, 1830, 1410, 1500, 1600, 1601})));
  changes = ts::JoinedChanges(changes, ts::YardHeavyPenLeftOutChanges());
  changes.push_back({file,
                     "\t\tObjectId:       1800\n\t\tNotDefault -50 50 0\n\t\tNotDefault 0.9239 0 0 -0.3827\n\t\tNotDefault false\n",
                     "\t\tObjectId:       1800\n\t\tNotDefault " + placeAndTurn + "\n\t\tNotDefault true\n"});
  return changes;
}

// The hop run's: the soldier at (12, -36) facing east, the robot arriving at (62, -36) facing 168 degrees, the
// soldier's kind's combat range 15.
std::vector<tsDiscChange> HopRunChanges() {
  std::vector<tsDiscChange> changes =
      SoldierAloneChanges(ts::YardGateArrivalChange(62.0f, -36.0f, 168.0f), "12 -36 0\n\t\tNotDefault 1 0 0 0");
  const std::string kind = "\t~CreatureShieldArm\n\t{\n";
  const std::string combat = "\t\tInteger \"False\" \"CombatRange\" ";
  const std::string text = ts::SampleDataFile("creature.tmd");
  const std::size_t at = text.find(kind);
  const std::size_t line = at == std::string::npos ? at : text.find(combat + "30 ", at);
  if (line == std::string::npos) {
    changes.push_back({"creature.tmd", "(the shield-arm soldier's combat range)", ""});
  } else {
    const std::string before = text.substr(at, line - at) + combat;
    changes.push_back({"creature.tmd", before + "30 ", before + std::to_string(c_combatRange) + " "});
  }
  return changes;
}

struct Point {
  float x = 0, y = 0, z = 0;
};

TEST(YardShieldArmHopRun, TheBallRollsUpTheHillHopsOffItsTopAlongItsArcLandsRollsOnUnwrapsAndFires) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/shieldarm_hop.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<ts::GamePicturePixel> pictures = {
      // Mid-hop, the ball (white) hangs over the hill's top edge left of the robot, the sky under and above it,
      // the hill's dark face below.
      {"the ball in the air", 298, 214, 123, 0xF8F8F8},
      {"the sky under the ball, over the hill's top", 298, 214, 145, 0xB8D8F0},
      {"the sky above the ball", 298, 214, 108, 0xB8D8F0},
      {"the hill's face below it", 298, 214, 156, 0x203820},
      // Landed, the ball rolls on the ground below the hill's face; it stops, still curled up under its grey
      // reflecting sphere.
      {"the ball rolling on the ground", 320, 216, 250, 0xF8F8F8},
      {"the hill's face above it", 320, 216, 230, 0x203820},
      {"the ball stopping, its reflecting sphere on", 356, 220, 240, 0x787878},
      // Standing, it fires: a laser bolt, a white core in a green glow, leaves its arm and flies down the line
      // to the robot, the hill's face showing again where it has passed.
      {"the bolt leaving the soldier's arm", 358, 246, 205, 0xD8F0D0},
      {"the bolt's core on its way", 360, 256, 214, 0xF8F8F8},
      {"the soldier standing", 362, 220, 240, 0xF8F8F8},
      {"the bolt's core farther on", 362, 266, 226, 0xF0F8F0},
      {"its green glow behind the core", 362, 261, 218, 0x70B070},
      {"its green glow ahead of the core", 362, 276, 234, 0x90C088},
      {"the hill's face where the bolt left the arm", 362, 246, 205, 0x306818},
      {"the bolt's core nearer the robot", 364, 286, 242, 0xF0F8F0},
      {"the hill's face where it passed before", 364, 256, 214, 0x286018}};
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, HopRunChanges(), ts::YardDropShipPoolLeftOut, true);
  if (HasFatalFailure()) return;
  ts::KeepYardRun(runs[0], outputs[0]);
  ts::ExpectGamePicturePixels(runs[0], pictures);
  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);

  // Curled up, it rolls towards the jump off the hill's top and stops there.
  const std::size_t ball = ts::FindLine(lines, "gmCreatureShieldArm: 1800 ball on at (");
  ASSERT_LT(ball, lines.size()) << outputs[0].substr(0, 4000);
  const std::size_t rolls = ts::FindLine(lines, "gmShieldArmBallMove: 1800 rolls from (", ball);
  ASSERT_LT(rolls, lines.size());
  const std::size_t top = ts::FindLine(lines, "gmShieldArmBallMove: 1800 stands at (", rolls);
  ASSERT_LT(top, lines.size());
  EXPECT_NE(lines[top].find(", arrived"), std::string::npos) << lines[top];

  // The hop: from the hill's top (4 high at its edge, x 44) down to the ground beyond.
  const std::size_t hops = ts::FindLine(lines, "gmShieldArmBallJump: 1800 hops from (", top);
  ASSERT_LT(hops, lines.size()) << outputs[0].substr(0, 4000);
  for (std::size_t k = top + 1; k < hops; ++k)
    EXPECT_EQ(lines[k].find("1800"), std::string::npos) << "it hops as it arrives at the jump: " << lines[k];
  Point from, to;
  ASSERT_EQ(std::sscanf(lines[hops].c_str(), "gmShieldArmBallJump: 1800 hops from (%f, %f, %f) to (%f, %f, %f)", &from.x,
                        &from.y, &from.z, &to.x, &to.y, &to.z),
            6)
      << lines[hops];
  EXPECT_NEAR(from.x, 44.0f, 0.2f) << lines[hops];
  EXPECT_NEAR(from.z, 4.0f, 0.1f) << "on the hill's top: " << lines[hops];
  EXPECT_GT(to.x, 44.0f) << "beyond the top's edge: " << lines[hops];
  EXPECT_NEAR(to.z, 0.0f, 0.05f) << "on the ground: " << lines[hops];
  // Each step of its flight, the parameter paced by the ends' distance at 40 a second (a frame is 1/30 s);
  // its height rises over the top's edge, then falls to the ground, never below it.
  const float length = std::sqrt((to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y) +
                                 (to.z - from.z) * (to.z - from.z));
  std::vector<float> steps, heights;
  std::size_t i = hops + 1;
  for (; i < lines.size(); ++i) {
    if (lines[i].rfind("gmShieldArmBallJump: 1800 lands at (", 0) == 0) break;
    float t = 0;
    Point p;
    if (std::sscanf(lines[i].c_str(), "gmShieldArmBallJump: 1800 flies at t %f (%f, %f, %f)", &t, &p.x, &p.y, &p.z) != 4)
      continue;
    steps.push_back(t);
    heights.push_back(p.z);
    EXPECT_GE(p.z, -0.01f) << lines[i];
    EXPECT_GE(p.x, from.x - 0.01f) << lines[i];
    EXPECT_LE(p.x, to.x + 0.01f) << lines[i];
  }
  ASSERT_LT(i, lines.size()) << "it lands";
  ASSERT_GE(steps.size(), 3u);
  for (std::size_t k = 0; k < steps.size(); ++k)
    EXPECT_NEAR(steps[k], (k + 1) * (40.0f / 30.0f) / length, 0.02f) << "step " << k;
  EXPECT_GE(steps.back(), 1.0f);
  EXPECT_GT(heights.front(), from.z + 0.1f) << "it rises over the edge first";
  for (std::size_t k = 1; k < heights.size(); ++k) EXPECT_LT(heights[k], heights[k - 1]) << "then falls, step " << k;
  Point landed;
  ASSERT_EQ(std::sscanf(lines[i].c_str(), "gmShieldArmBallJump: 1800 lands at (%f, %f, %f)", &landed.x, &landed.y,
                        &landed.z),
            3);
  EXPECT_NEAR(landed.x, to.x, 1e-3f) << "on the arc's end: " << lines[i];
  EXPECT_NEAR(landed.y, to.y, 1e-3f);
  EXPECT_NEAR(landed.z, to.z, 1e-3f);
  EXPECT_GT(ts::FindLine(lines, "gmCreatureShieldArm: 1800 ball off at (", ball), i) << "a ball all the way";

  // It rolls on from where it landed towards the robot, stands within its combat range of it, unwraps and fires.
  char onwards[96];
  std::snprintf(onwards, sizeof onwards, "gmShieldArmBallMove: 1800 rolls from (%.2f, %.2f) to (", static_cast<double>(landed.x),
                static_cast<double>(landed.y));
  const std::size_t again = ts::FindLine(lines, onwards, i);
  ASSERT_LT(again, lines.size()) << outputs[0].substr(0, 4000);
  const std::size_t stands = ts::FindLine(lines, "gmShieldArmBallMove: 1800 stands at (", again);
  ASSERT_LT(stands, lines.size());
  Point stood;
  ASSERT_EQ(std::sscanf(lines[stands].c_str(), "gmShieldArmBallMove: 1800 stands at (%f, %f)", &stood.x, &stood.y), 2);
  EXPECT_GT(stood.x, landed.x) << "nearer the robot: " << lines[stands];
  EXPECT_LT(std::hypot(62.0f - stood.x, -36.0f - stood.y), static_cast<float>(c_combatRange) + 0.5f) << lines[stands];
  const std::size_t fights = ts::FindLine(lines, "gmCreatureShieldArm: 1800 mode 0x1008 -> 0x1020", stands);
  ASSERT_LT(fights, lines.size());
  EXPECT_LT(ts::FindLine(lines, "gmCreatureShieldArm: 1800 ball off at (", fights), lines.size()) << "unwrapped";
  int rows[2] = {0, 0}, lastRow = -1;
  float lastSpeed = 0.0f;
  for (std::size_t k = ts::FindLine(lines, "gmAttackShieldArmLasers: 1800 fires laser ", fights); k < lines.size();
       k = ts::FindLine(lines, "gmAttackShieldArmLasers: 1800 fires laser ", k + 1)) {
    int row = -1;
    float into = 0, speed = 0;
    ASSERT_EQ(std::sscanf(lines[k].c_str(), "gmAttackShieldArmLasers: 1800 fires laser %d at %f s into the pass, speed %f",
                          &row, &into, &speed),
              3)
        << lines[k];
    ASSERT_TRUE(row == 0 || row == 1) << lines[k];
    ++rows[row];
    EXPECT_NE(row, lastRow) << "the arms take turns: " << lines[k];
    EXPECT_GE(speed, lastSpeed) << "ever faster: " << lines[k];
    EXPECT_LE(speed, 1.3f + 1e-3f);
    lastRow = row;
    lastSpeed = speed;
  }
  EXPECT_GE(rows[0], 3);
  EXPECT_GE(rows[1], 3);
  EXPECT_NEAR(lastSpeed, 1.3f, 1e-3f);
  EXPECT_GE(ts::FindLine(lines, "gmMorphonCreature: takes 4.00 (hit type 0x8, weapon type 33)", fights), fights);
  EXPECT_LT(ts::FindLine(lines, "gmMorphonCreature: takes 4.00 (hit type 0x8, weapon type 33)", fights), lines.size())
      << "its lasers strike the robot";
}

TEST(YardShieldArmHopRun, LeadingTheWalkingRobotTheBallUnwrapsWithALeapAheadAndFightsWhereItLands) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/shieldarm_unwrap.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<ts::GamePicturePixel> pictures = {
      // Mid-leap, small on the horizon left of the robot's way: the soldier unwrapping, white, striped with the
      // grey of the ball's reflecting sphere still about him, the sky above and beside him.
      {"the soldier unwrapping", 420, 150, 222, 0xF8F8F8},
      {"the grey of his sphere", 420, 150, 227, 0x787878},
      {"the sky above him", 420, 150, 218, 0xB8D8F0},
      {"the sky beside him", 420, 160, 222, 0xB8D8F0}};
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_unwrapFrames, pictures, outputs,
                  SoldierAloneChanges(ts::YardGateArrivalChange(-50.0f, 0.0f, 0.0f), "-5 15 0\n\t\tNotDefault 0.1599 0 0 -0.9871"),
                  ts::YardDropShipPoolLeftOut, true);
  if (HasFatalFailure()) return;
  ts::KeepYardRun(runs[0], outputs[0]);
  ts::ExpectGamePicturePixels(runs[0], pictures);
  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);

  // Seeing the robot beyond its combat range it closes in, leading the robot (goal 12), curled up: it rolls at the
  // chase's speed ahead of the robot's way until it arrives, and leaps.
  const std::size_t leap = ts::FindLine(lines, "gmEvadeCommand: 1800 leaps with set ");
  ASSERT_LT(leap, lines.size()) << "it unwraps with a leap\n" << outputs[0].substr(0, 4000);
  std::size_t closing = lines.size(), rolls = lines.size(), arrived = lines.size(), ball = lines.size();
  for (std::size_t k = leap; k-- > 0 && closing == lines.size();) {
    if (lines[k].rfind("gmCreatureShieldArm: 1800 mode 0x1002 -> 0x1010", 0) == 0) closing = k;
    if (rolls == lines.size() && lines[k].rfind("gmShieldArmBallMove: 1800 rolls from (", 0) == 0) rolls = k;
    if (arrived == lines.size() && lines[k].rfind("gmShieldArmBallMove: 1800 stands at (", 0) == 0) arrived = k;
    if (ball == lines.size() && lines[k].rfind("gmCreatureShieldArm: 1800 ball on at (", 0) == 0) ball = k;
  }
  ASSERT_LT(closing, leap);
  EXPECT_EQ(lines[closing + 1], "gmCreatureShieldArm: 1800 goal 0 -> 12") << "leading the robot";
  ASSERT_LT(arrived, leap);
  EXPECT_NE(lines[arrived].find(", arrived"), std::string::npos) << lines[arrived];
  ASSERT_LT(rolls, arrived);
  EXPECT_GT(rolls, closing);
  EXPECT_NE(lines[rolls].find(" at up to 80.0"), std::string::npos) << "the chase: " << lines[rolls];
  EXPECT_LT(ball, arrived) << "curled up";
  for (std::size_t k = closing; k < leap; ++k)
    EXPECT_EQ(lines[k].rfind("gmCreatureShieldArm: 1800 goal 12 -> ", 0), std::string::npos) << "leading till then: " << lines[k];
  // The leap starts where the ball stopped and lands 14 ahead of it, on the ground.
  Point stood, from, to;
  ASSERT_EQ(std::sscanf(lines[arrived].c_str(), "gmShieldArmBallMove: 1800 stands at (%f, %f)", &stood.x, &stood.y), 2);
  int set = -1;
  ASSERT_EQ(std::sscanf(lines[leap].c_str() + lines[leap].find(" with set "), " with set %d", &set), 1) << lines[leap];
  ASSERT_EQ(std::sscanf(lines[leap].c_str() + lines[leap].find(" from "), " from %f %f %f towards %f %f %f", &from.x,
                        &from.y, &from.z, &to.x, &to.y, &to.z),
            6)
      << lines[leap];
  EXPECT_NEAR(from.x, stood.x, 0.05f) << lines[leap];
  EXPECT_NEAR(from.y, stood.y, 0.05f) << lines[leap];
  EXPECT_NEAR(std::hypot(to.x - from.x, to.y - from.y), 14.0f, 0.1f) << lines[leap];
  EXPECT_NEAR(to.z, 0.0f, 0.05f) << lines[leap];
  // Unwrapped on the way, it fights from where it landed: its lasers, the right one and the left in turn.
  const std::size_t off = ts::FindLine(lines, "gmCreatureShieldArm: 1800 ball off at (", leap);
  ASSERT_LT(off, lines.size());
  Point unwrapped;
  ASSERT_EQ(std::sscanf(lines[off].c_str(), "gmCreatureShieldArm: 1800 ball off at (%f, %f)", &unwrapped.x, &unwrapped.y), 2);
  EXPECT_GT(std::hypot(unwrapped.x - from.x, unwrapped.y - from.y), 1.0f) << "on its way: " << lines[off];
  EXPECT_LT(std::hypot(unwrapped.x - from.x, unwrapped.y - from.y), 14.0f) << lines[off];
  const std::size_t fights = ts::FindLine(lines, "gmCreatureShieldArm: 1800 mode 0x1010 -> 0x1020", leap);
  ASSERT_LT(fights, lines.size());
  const std::size_t volley = ts::FindLine(lines, "gmCreatureShieldArm: 1800 lasers 1 at (", fights);
  ASSERT_LT(volley, lines.size());
  Point shot;
  ASSERT_EQ(std::sscanf(lines[volley].c_str(), "gmCreatureShieldArm: 1800 lasers 1 at (%f, %f)", &shot.x, &shot.y), 2);
  EXPECT_LT(std::hypot(shot.x - to.x, shot.y - to.y), 1.0f) << "where the leap landed: " << lines[volley];
  int rows[2] = {0, 0};
  for (std::size_t k = ts::FindLine(lines, "gmAttackShieldArmLasers: 1800 fires laser ", fights); k < lines.size();
       k = ts::FindLine(lines, "gmAttackShieldArmLasers: 1800 fires laser ", k + 1)) {
    int row = -1;
    if (std::sscanf(lines[k].c_str(), "gmAttackShieldArmLasers: 1800 fires laser %d", &row) == 1 && (row == 0 || row == 1))
      ++rows[row];
  }
  EXPECT_GE(rows[0], 1);
  EXPECT_GE(rows[1], 1);
}

}  // namespace yardShieldArmHopRunTest
