// The north-west pen's squad of three jet lasers (1810 leading 1815 and 1816), played headless on a copy of the
// yard with its pens that leaves every other pen's creatures out, and the pen's shield-arm soldier and sniper too
// (the pen's generator, 1830, lets out the squad alone), with the pad tests/game/enemies/jet_laser_squad.pad: the
// robot walks on past the generator towards the tower. Let out within a creature's awareness of the robot, the
// lasers go to fight it: each takes off from the ground (its first thruster fires by the grass); a follower keeps
// formation behind the squad's leader until the leader calls it; one strafe-flies to a point 50 from the robot, at
// least 7 up, and circle-strafes it to its right and then to its left, firing (a debug line per shot) from its
// first strafing frame on. Two runs hash alike.
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace yardJetLaserSquadRunTest {

constexpr int c_frames = 900;

// The robot's place at a line: the middle of its feet on the last stride line before it.
bool RobotAt(const std::vector<std::string>& lines, std::size_t before, float& x, float& y) {
  for (std::size_t i = before; i-- > 0;) {
    const std::size_t at = lines[i].find("gmMorphonActor.stride ");
    if (at != 0) continue;
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    const std::size_t feet = lines[i].find(" at ");
    if (feet == std::string::npos || std::sscanf(lines[i].c_str() + feet, " at %f %f %f %f", &a, &b, &c, &d) != 4) continue;
    x = 0.5f * (a + c);
    y = 0.5f * (b + d);
    return true;
  }
  return false;
}

bool PointOf(const std::string& line, const char* after, float& x, float& y, float& z) {
  const std::size_t at = line.find(after);
  return at != std::string::npos && std::sscanf(line.c_str() + at + std::strlen(after), "%f, %f, %f", &x, &y, &z) == 3;
}

TEST(YardJetLaserSquad, TheLasersTakeOffAFollowerKeepsFormationAndOneCircleStrafesTheRobotFiringEachShotTold) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/jet_laser_squad.pad");
  ASSERT_FALSE(script.empty());
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, {}, outputs, ts::YardJetLaserSquadAloneChanges(), ts::YardJetLaserSquadPoolsLeftOut, true);
  if (HasFatalFailure()) return;
  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  const std::size_t out = ts::FindLine(lines, "gmCreatureGenerator: generator 1830 brings creature ");
  ASSERT_LT(out, lines.size()) << outputs[0];
  // Each takes off from the ground: its first thruster fires by the grass, and it fights the robot.
  for (const char* id : {"1810", "1815", "1816"}) {
    SCOPED_TRACE(id);
    const std::size_t brought = ts::FindLine(lines, std::string("gmCreatureGenerator: generator 1830 brings creature ") + id);
    ASSERT_LT(brought, lines.size()) << outputs[0];
    const std::size_t thrust = ts::FindLine(lines, std::string("gmActorJetSniper: ") + id + " thruster ", brought);
    ASSERT_LT(thrust, lines.size()) << outputs[0];
    float x = 0.0f, y = 0.0f, z = 0.0f;
    ASSERT_TRUE(PointOf(lines[thrust], " fires at (", x, y, z)) << lines[thrust];
    EXPECT_LT(z, 2.0f) << "taking off from the ground: " << lines[thrust];
    EXPECT_LT(ts::FindLine(lines, std::string("gmCreatureJetSniper: ") + id + " mode combat", brought), lines.size());
  }
  // Before its leader calls it, a follower keeps formation behind a leader of the squad; called, it flies to fight.
  const std::size_t formation = ts::FindLine(lines, "gmFlyFormation: 1815 keeps formation behind 18", out);
  ASSERT_LT(formation, lines.size()) << outputs[0];
  EXPECT_LT(formation, ts::FindLine(lines, "gmCreatureJetSniper: 1815 mode combat", out));
  // 1816 strafe-flies to 50 from the robot, at least 7 above the ground, and circle-strafes it to its right, firing
  // from its first strafing frame, then to its left.
  const std::size_t right = ts::FindLine(lines, "gmCreatureJetSniper: 1816 strafes right from (", out);
  ASSERT_LT(right, lines.size()) << outputs[0];
  std::size_t flight = lines.size();
  for (std::size_t i = out; i < right; ++i)
    if (lines[i].rfind("gmFlyToPosition: 1816 flies to (", 0) == 0) flight = i;
  ASSERT_LT(flight, right) << outputs[0];
  float fx = 0.0f, fy = 0.0f, fz = 0.0f, rx = 0.0f, ry = 0.0f;
  ASSERT_TRUE(PointOf(lines[flight], " flies to (", fx, fy, fz)) << lines[flight];
  ASSERT_TRUE(RobotAt(lines, flight, rx, ry));
  EXPECT_NEAR(std::hypot(fx - rx, fy - ry), 50.0f, 3.0f) << lines[flight] << "; the robot at " << rx << ", " << ry;
  EXPECT_GE(fz, 7.0f) << lines[flight];
  const std::size_t left = ts::FindLine(lines, "gmCreatureJetSniper: 1816 strafes left from (", right);
  ASSERT_LT(left, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmFlyCircleStrafeAttack: 1816 fires at (", right), left) << "a shot in its right strafe";
  int shots = 0;
  for (std::size_t i = right; i < lines.size(); ++i) shots += lines[i].rfind("gmFlyCircleStrafeAttack: 1816 fires at (", 0) == 0 ? 1 : 0;
  EXPECT_GE(shots, 3) << "each shot told";
  EXPECT_LT(ts::FindLine(lines, "gmFlyCircleStrafeAttack: 1816 fires at (", left), lines.size()) << "a shot in its left strafe";
}

}  // namespace yardJetLaserSquadRunTest
