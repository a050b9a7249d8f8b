// The yard's north-west pen, played headless on a copy of the yard with its pens and the pen's pad script
// (tests/game/enemies/northwest_flyers.pad). The copy turns the warp gate to face the pen (145 degrees) and
// leaves the row of soldiers east of the centre out. The robot walks towards the tower until the pen's
// generator (1830) lets its creatures out, then stands, turning its view slowly right (a flyer out of view beyond
// half its suspension range is suspended). The run shows, in order: the sniper (1820) atop the tower, the robot
// within 90 of it, launching to its second snipe node on the north pen's ledge, landing on it and, the robot
// within 90 of that too, launching again and circling out; the jet laser squad (1810 leading 1815 and 1816)
// taking off to fight, a follower in formation behind the leader; the shield-arm soldier (1800), who saw the robot
// beyond its combat range, closing in curled up as a ball (its reflecting sphere on), rolling from his post towards
// the robot at the chase's speed until it is near enough to fight, then unwrapped, firing both lasers from where
// the ball stopped. The pictures show a squad's jet laser at the tower's foot and the
// squad taking off, the sniper on the tower, and the shield-arm soldier at his post and then rolling in as a
// ball. Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace yardNorthwestFlyersRunTest {

constexpr int c_frames = 760;

TEST(YardNorthwestFlyers, TheSniperRelocatesToItsLedgeAndCirclesOutTheJetLaserSquadTakesOffAndTheShieldArmRollsInAndFires) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/northwest_flyers.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<ts::GamePicturePixel> pictures = {
      // A jet laser of the squad stands on the ground at the tower's foot, before its lit face; then the squad
      // takes off: where it stood the tower's face shows, and another rises left of the tower.
      {"a squad's jet laser standing at the tower's foot", 260, 268, 230, 0xF8F8F8},
      {"the tower's lit face beside it", 260, 290, 230, 0xC8C8B8},
      {"the tower's lit face where it stood", 275, 268, 230, 0xC8C8B8},
      {"another of the squad taking off left of the tower", 275, 200, 229, 0xF8F8F8},
      // The shield-arm soldier at his post north of the tower, small on the horizon right of the pen's box.
      {"the shield-arm soldier at his post", 275, 434, 222, 0xF8F8F8},
      {"the sky above him", 275, 445, 212, 0xB8D8F0},
      // The sniper still stands atop the tower, the sky beside him, over the tower's lit face.
      {"the sniper atop the tower", 290, 296, 85, 0xF0F0F0},
      {"the sky beside the sniper", 290, 275, 85, 0xB8D8F0},
      {"the tower's lit face", 290, 250, 160, 0xC8C8B8},
      // The shield-arm soldier's ball just curled up at his post right of the pen's box, leading the way ahead
      // of the robot: grey, its reflecting sphere on, the sky beside it.
      {"the shield-arm soldier's ball", 400, 438, 223, 0x787878},
      {"the sky beside the ball", 400, 452, 214, 0xB8D8F0}};
  std::vector<tsDiscChange> changes = ts::YardFlyersPenAloneChanges();
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, changes, ts::YardHeavyPoolLeftOut, true);
  if (HasFatalFailure()) return;
  ts::KeepYardRun(runs[0], outputs[0]);
  ts::ExpectGamePicturePixels(runs[0], pictures);

  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  const std::size_t out = ts::FindLine(lines, "gmCreatureGenerator: generator 1830 brings creature ");
  ASSERT_LT(out, lines.size()) << outputs[0];
  for (const char* id : {"1800", "1810", "1820"})
    EXPECT_LT(ts::FindLine(lines, std::string("gmCreatureGenerator: generator 1830 brings creature ") + id), lines.size()) << id;
  // The sniper: scanning, then sniping; with the robot within 90 of the tower it plays "LAUNCHSNIPE", takes off
  // and relocates to its second perch on the north pen's ledge (1822, whose aim node lies nearest the robot),
  // gets there and, the robot still within 90, launches again.
  const std::size_t sniping = ts::FindLine(lines, "gmCreatureJetSniper: 1820 mode sniping", out);
  ASSERT_LT(sniping, lines.size()) << outputs[0];
  const std::size_t launch = ts::FindLine(lines, "gmAIGoal_JetSniperSniping: 1820 launches", sniping);
  ASSERT_LT(launch, lines.size()) << outputs[0];
  const std::size_t perch = ts::FindLine(lines, "gmAIGoal_JetSniperSniping: 1820 moves to node 1822", launch);
  ASSERT_LT(perch, lines.size()) << outputs[0];
  // It comes down onto the perch with its landing flight, which tells its arrival, braking; it takes off again
  // from there, its first thruster firing within the node's arrival radius (2.5) of the perch, across the yard
  // from the tower.
  const std::size_t landed = ts::FindLine(lines, "gmFlyToPosition: 1820 arrives at (3.50, 30.50, 3.00), sound JetSniper_Brake", perch);
  ASSERT_LT(landed, lines.size()) << outputs[0];
  const std::size_t again = ts::FindLine(lines, "gmAIGoal_JetSniperSniping: 1820 launches", landed);
  ASSERT_LT(again, lines.size()) << outputs[0];
  const std::size_t there = ts::FindLine(lines, "gmActorJetSniper: 1820 thruster ", again);
  ASSERT_LT(there, lines.size()) << outputs[0];
  float x = 0.0f, y = 0.0f, z = 0.0f;
  ASSERT_EQ(std::sscanf(lines[there].c_str() + lines[there].find(" fires at ("), " fires at (%f, %f, %f)", &x, &y, &z), 3)
      << lines[there];
  EXPECT_LT(std::hypot(x - 3.5f, y - 30.5f), 2.5f) << lines[there];
  // No other perch's aim node lies within range of the robot: it circles out, 135 from the robot.
  const std::size_t circles = ts::FindLine(lines, "gmAIGoal_JetSniperSniping: 1820 circles out to (", again);
  ASSERT_LT(circles, lines.size()) << outputs[0];
  // The jet laser squad, let out with the robot within a creature's awareness: its leader goes from its patrol to
  // combat, a follower keeps formation behind it until called, and another fights on its own, each first flight
  // taking it off the ground to at least 7 up. (They strafe out of the robot's view, where the suspension stops
  // them: GM_YardJetAndHeavyBodiesRunTest plays this pad on the squad alone, whose leader strafes in view.)
  for (const char* id : {"1810", "1816"}) {
    SCOPED_TRACE(id);
    const std::size_t combat = ts::FindLine(lines, std::string("gmCreatureJetSniper: ") + id + " mode combat", out);
    ASSERT_LT(combat, lines.size()) << outputs[0];
    const std::size_t flight = ts::FindLine(lines, std::string("gmFlyToPosition: ") + id + " flies to (", combat);
    ASSERT_LT(flight, lines.size()) << outputs[0];
    float fx = 0.0f, fy = 0.0f, fz = 0.0f;
    ASSERT_EQ(std::sscanf(lines[flight].c_str() + lines[flight].find(" flies to ("), " flies to (%f, %f, %f)", &fx, &fy, &fz), 3)
        << lines[flight];
    EXPECT_GE(fz, 7.0f) << lines[flight];
  }
  EXPECT_LT(ts::FindLine(lines, "gmFlyFormation: 1815 keeps formation behind 1810", out), lines.size()) << outputs[0];
  // The shield-arm soldier: patrol (0x1002), closing in (0x1010) as a ball, combat (0x1020), then the lasers.
  const std::size_t closing = ts::FindLine(lines, "gmCreatureShieldArm: 1800 mode 0x1002 -> 0x1010", out);
  ASSERT_LT(closing, lines.size()) << outputs[0];
  EXPECT_EQ(lines[closing + 1], "gmCreatureShieldArm: 1800 goal 0 -> 12") << "leading the way to the robot";
  const std::size_t ball = ts::FindLine(lines, "gmCreatureShieldArm: 1800 ball on at (", closing);
  ASSERT_LT(ball, lines.size()) << outputs[0];
  // The ball rolls from his post at the chase's speed (80, alert) towards the robot, which stands within 10 of the
  // generator that let him out, and stops nearer it, where he stands to fight.
  const std::size_t rolls = ts::FindLine(lines, "gmShieldArmBallMove: 1800 rolls from (-50.00, 50.00) to (", closing);
  ASSERT_LT(rolls, lines.size()) << outputs[0];
  float toX = 0.0f, toY = 0.0f, top = 0.0f;
  ASSERT_EQ(std::sscanf(lines[rolls].c_str(),
                        "gmShieldArmBallMove: 1800 rolls from (-50.00, 50.00) to (%f, %f) at up to %f", &toX, &toY,
                        &top),
            3)
      << lines[rolls];
  EXPECT_EQ(top, 80.0f) << lines[rolls];
  EXPECT_LT(std::hypot(toX + 22.0f, toY - 14.0f), 10.0f) << lines[rolls];
  EXPECT_LT(rolls, ball + 3) << "curled up as it rolls off";
  const std::size_t stands = ts::FindLine(lines, "gmShieldArmBallMove: 1800 stands at (", rolls);
  ASSERT_LT(stands, lines.size()) << outputs[0];
  float standX = 0.0f, standY = 0.0f;
  ASSERT_EQ(std::sscanf(lines[stands].c_str(), "gmShieldArmBallMove: 1800 stands at (%f, %f)", &standX, &standY), 2)
      << lines[stands];
  EXPECT_LT(std::hypot(standX - toX, standY - toY), std::hypot(-50.0f - toX, 50.0f - toY) - 10.0f)
      << "rolled at least 10 nearer the robot: " << lines[stands];
  const std::size_t fights = ts::FindLine(lines, "gmCreatureShieldArm: 1800 mode 0x1010 -> 0x1020", ball);
  ASSERT_LT(fights, lines.size()) << outputs[0];
  EXPECT_LE(stands, fights) << "it stops rolling to fight";
  EXPECT_LT(ts::FindLine(lines, "gmCreatureShieldArm: 1800 ball off at (", fights), lines.size()) << "unwrapped to fight";
  // Standing where the ball stopped, it fires both lasers in turn, the right (0) and the left (1).
  const std::size_t volley = ts::FindLine(lines, "gmCreatureShieldArm: 1800 lasers 1 at (", fights);
  ASSERT_LT(volley, lines.size()) << outputs[0];
  float shotX = 0.0f, shotY = 0.0f;
  ASSERT_EQ(std::sscanf(lines[volley].c_str(), "gmCreatureShieldArm: 1800 lasers 1 at (%f, %f)", &shotX, &shotY), 2);
  EXPECT_LT(std::hypot(shotX - standX, shotY - standY), 1.0f) << lines[volley];
  int rows[2] = {0, 0};
  for (std::size_t i = ts::FindLine(lines, "gmAttackShieldArmLasers: 1800 fires laser ", fights); i < lines.size();
       i = ts::FindLine(lines, "gmAttackShieldArmLasers: 1800 fires laser ", i + 1)) {
    int row = -1;
    if (std::sscanf(lines[i].c_str(), "gmAttackShieldArmLasers: 1800 fires laser %d", &row) == 1 &&
        (row == 0 || row == 1))
      ++rows[row];
  }
  EXPECT_GE(rows[0], 2);
  EXPECT_GE(rows[1], 2);
}

}  // namespace yardNorthwestFlyersRunTest
