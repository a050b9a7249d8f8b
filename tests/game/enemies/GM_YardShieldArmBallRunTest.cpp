// The field pen's first drop ship and its last passenger, the shield-arm soldier (1557), on copies of the yard with
// its pens but the north-west one, their soldiers at peace and the grenade soldier away, with the pad script
// tests/game/enemies/field.pad: the robot walks out east and lets the pen out; at the ship's second drop node,
// north-west of the robot, it lets the soldier go curled up as a ball, which flies on with the ship's way plus 15
// forward, falls after three quarters of a second, bounces off the ground and rolls; once its drop ends it fights
// the robot with its arm lasers, the right one and then the left on each pass of its firing animation, the passes
// coming ever faster, and never before, aboard the ship or on its way down (also with the grenade soldier about,
// when its attack goal's first choice, made aboard, is a burst). Two runs go alike.
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace yardShieldArmBallRunTest {

constexpr int c_frames = 1900;

std::vector<std::string> Lines(const std::vector<std::string>& lines, const std::string& start) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.rfind(start, 0) == 0) found.push_back(line);
  return found;
}

// The changes of the run's copy: the yard's pens but the north-west one, their soldiers at peace, the field pen's
// first ship carrying the shield-arm soldier; the grenade soldier away unless `withGrenadier`.
std::vector<tsDiscChange> BallRunChanges(bool withGrenadier) {
  std::vector<tsDiscChange> changes = ts::JoinedChanges(
      ts::JoinedChanges(ts::YardGruntsAtPeaceChanges(), ts::YardPenSoldiersAtPeaceChanges(ts::YardNorthWestPenIds())),
      ts::YardNorthWestPenLeftOutChanges());
  if (!withGrenadier) changes.push_back(ts::YardGrenadierAwayChange());
  return ts::JoinedChanges(changes, ts::YardShipsShieldArmChanges());
}

// Two runs of field.pad on that copy, `frames` long: the first's output.
std::string BallRunOutput(bool withGrenadier, int frames) {
  const std::string script = ts::CheckoutFile("tests/game/enemies/field.pad");
  EXPECT_FALSE(script.empty());
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, frames, {}, outputs, BallRunChanges(withGrenadier), ts::YardHeavyPoolLeftOut, true);
  if (outputs.empty()) return "";
  ts::KeepYardRun(runs[0], outputs[0]);
  return outputs[0];
}

// The first line from which the soldier stands on the ground, its drop ended (lines.size() when none).
std::size_t Landed(const std::vector<std::string>& lines) {
  return ts::FindLine(lines, "gmShieldArmDropFromSky: 1557 ends at (");
}

TEST(YardShieldArmBallRun, TheBallBouncesFromTheShipRollsStandsAndFiresItsLasersEverFaster) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string output = BallRunOutput(false, c_frames);
  if (HasFatalFailure()) return;
  const std::vector<std::string> lines = ts::OutputLines(output);

  // Let go by the ship as a ball.
  const std::vector<std::string> drops = Lines(lines, "gmCreatureDropShip 1510: drops creature 1557 from slot ");
  ASSERT_EQ(drops.size(), 1u) << output.substr(0, 4000);
  const std::vector<std::string> released = Lines(lines, "gmShieldArmDropFromSky: 1557 let go as a ball at (");
  ASSERT_EQ(released.size(), 1u);
  float x = 0, y = 0, z = 0, vx = 0, vy = 0, vz = 0;
  ASSERT_EQ(std::sscanf(released[0].c_str(), "gmShieldArmDropFromSky: 1557 let go as a ball at (%f, %f, %f), velocity (%f, %f, %f)",
                        &x, &y, &z, &vx, &vy, &vz),
            6)
      << released[0];
  EXPECT_GT(z, 1.0f) << "in the air";
  // Bounces on the ground, at most three, then its drop ends.
  const std::vector<std::string> bounces = Lines(lines, "gmShieldArmDropFromSky: 1557 bounce ");
  ASSERT_GE(bounces.size(), 1u);
  EXPECT_LE(bounces.size(), 3u);
  for (const std::string& bounce : bounces) {
    float bx = 0, by = 0, bz = 0, after = 0;
    int n = 0;
    ASSERT_EQ(std::sscanf(bounce.c_str(), "gmShieldArmDropFromSky: 1557 bounce %d at (%f, %f, %f) after %f s", &n, &bx,
                          &by, &bz, &after),
              5)
        << bounce;
    EXPECT_NEAR(bz, 0.0f, 0.3f) << "on the field: " << bounce;
    EXPECT_GT(after, 0.75f) << "it falls only after the straight flight: " << bounce;
    EXPECT_LT(after, 4.0f);
  }
  const std::vector<std::string> ends = Lines(lines, "gmShieldArmDropFromSky: 1557 ends at (");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NE(ends[0].find("and " + std::to_string(bounces.size()) + " bounces"), std::string::npos) << ends[0];
  EXPECT_EQ(Lines(lines, "gmCreatureShieldArm: 1557 ball on at (").size() >= 1u, true) << "curled up";

  // Standing, it fires: the right laser (0) and the left (1) in turn, ever faster up to 1.3; never before, aboard
  // the ship or on its way down.
  const std::size_t landed = Landed(lines);
  const std::vector<std::string> before(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(landed));
  EXPECT_EQ(Lines(before, "gmAttackShieldArmLasers: 1557 fires laser ").size(), 0u) << "no shot from inside the ship";
  EXPECT_EQ(Lines(before, "gmCreatureShieldArm: 1557 lasers ").size(), 0u);
  const std::vector<std::string> shots =
      Lines(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(landed), lines.end()),
            "gmAttackShieldArmLasers: 1557 fires laser ");
  ASSERT_GE(shots.size(), 6u) << output.substr(0, 4000);
  float lastSpeed = 0.0f, fastest = 0.0f;
  int lastRow = -1;
  for (const std::string& shot : shots) {
    int row = -1;
    float into = 0, speed = 0;
    ASSERT_EQ(std::sscanf(shot.c_str(), "gmAttackShieldArmLasers: 1557 fires laser %d at %f s into the pass, speed %f",
                          &row, &into, &speed),
              3)
        << shot;
    EXPECT_NEAR(into, row == 0 ? 0.0f : 0.1f, 0.06f) << "the right at the pass's start, the left 0.1 s in: " << shot;
    EXPECT_LE(speed, 1.3f + 1e-3f);
    if (speed >= lastSpeed) {
      EXPECT_NE(row, lastRow) << "within a burst the arms take turns: " << shot;
    } else {
      EXPECT_LE(speed, 1.1f) << "a new burst starts from its speed again: " << shot;
    }
    fastest = std::max(fastest, speed);
    lastSpeed = speed;
    lastRow = row;
  }
  EXPECT_GT(fastest, 1.15f) << "ever faster";
}

TEST(YardShieldArmBallRun, ItsFirstChoiceABurstAboardTheShipItFiresOnlyOnceOutOfIt) {
  // With the grenade soldier about, the soldier's attack goal, taken as it is made aboard the ship, first chooses
  // a burst (which, run ahead of the drop, would fire from inside the ship as it comes in from the east and strike
  // the robot long before the drop): it waits for the drop and fires only once standing.
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string output = BallRunOutput(true, c_frames);
  if (HasFatalFailure()) return;
  const std::vector<std::string> lines = ts::OutputLines(output);
  const std::size_t resumed = ts::FindLine(lines, "gmCreatureShieldArm: 1557 goal 23 -> 1");
  ASSERT_LT(resumed, lines.size()) << "aboard, the attack goal\n" << output.substr(0, 4000);
  const std::size_t dropped = ts::FindLine(lines, "gmCreatureDropShip 1510: drops creature 1557 from slot ", resumed);
  ASSERT_LT(dropped, lines.size());
  EXPECT_LT(ts::FindLine(lines, "gmShieldArmDropFromSky: 1557 let go as a ball at (", dropped), lines.size());
  const std::size_t landed = Landed(lines);
  ASSERT_LT(landed, lines.size());
  const std::vector<std::string> before(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(landed));
  EXPECT_EQ(Lines(before, "gmAttackShieldArmLasers: 1557 fires laser ").size(), 0u) << "no shot from inside the ship";
  EXPECT_EQ(Lines(before, "gmCreatureShieldArm: 1557 lasers ").size(), 0u);
  // Its lasers ("LaserShieldArm", weapon type 33) strike the robot only once it stands on the ground.
  const std::string struck = "gmMorphonCreature: takes 4.00 (hit type 0x8, weapon type 33)";
  EXPECT_EQ(Lines(before, struck).size(), 0u) << "struck from inside the ship";
  const std::vector<std::string> after(lines.begin() + static_cast<std::ptrdiff_t>(landed), lines.end());
  EXPECT_GE(Lines(after, struck).size(), 2u) << "it fires standing\n" << output.substr(0, 4000);
}

}  // namespace yardShieldArmBallRunTest
