// The yard's north-west pen, played headless on a copy of the yard with its pens and the pen's pad script
// (tests/game/enemies/northwest_flyers.pad). The copy turns the warp gate to face the pen (145 degrees) and
// leaves the row of soldiers east of the centre out. The robot walks towards the tower until the pen's
// generator (1830) lets its three creatures out, then stands, turning its view slowly right after the jet laser
// (a flyer out of view beyond half its suspension range is suspended and would strafe no more). The run shows,
// in order: the sniper (1820) atop the tower, the robot within 90 of it, launching to its second snipe node on
// the north pen's ledge and, the robot within 90 of that too, launching again above it; the
// jet laser (1810) strafing to its left and later to its right over the pen; the shield-arm soldier (1800), who
// saw the robot beyond its combat range, closing in curled up as a ball (its reflecting sphere on) until it is
// near enough to fight, then unwrapped, firing both lasers. The pictures show the jet laser over the pen and
// strafed across it, the sniper on the tower, and the shield-arm soldier at his post and then rolling in as a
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

TEST(YardNorthwestFlyers, TheSniperRelocatesToItsLedgeTheJetLaserStrafesAndTheShieldArmRollsInAndFires) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/northwest_flyers.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<ts::GamePicturePixel> pictures = {
      // The jet laser hovers high over the pen, above the tower; strafing to its left it has crossed to the right
      // of the picture (blurred as it flies), where the sky now shows in its first place.
      {"the jet laser over the pen", 260, 235, 13, 0xF8F8F8},
      {"the sky beside the jet laser", 260, 250, 13, 0xB8D8F0},
      {"the jet laser strafed across", 275, 290, 19, 0xF8F8F8},
      {"the sky where the jet laser hovered", 275, 235, 13, 0xB8D8F0},
      // The shield-arm soldier at his post north of the tower, small on the horizon right of the pen's box.
      {"the shield-arm soldier at his post", 275, 434, 222, 0xF8F8F8},
      {"the sky above him", 275, 445, 212, 0xB8D8F0},
      // The sniper still stands atop the tower, the sky beside him, over the tower's lit face.
      {"the sniper atop the tower", 290, 290, 85, 0xF0F0F0},
      {"the sky beside the sniper", 290, 275, 85, 0xB8D8F0},
      {"the tower's lit face", 290, 250, 160, 0xC8C8B8},
      // The shield-arm soldier's ball on the horizon left of the tower as it rolls in, the sky round it.
      {"the shield-arm soldier's ball", 400, 196, 226, 0xF0F0F0},
      {"the sky beside the ball", 400, 178, 215, 0xB8D8F0}};
  std::vector<tsDiscChange> changes = ts::YardFlyersPenAloneChanges();
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, changes, ts::YardHeavyPoolLeftOut, true);
  if (HasFatalFailure()) return;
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
  // Its carrot flight tells no arrival: that it got there shows where it takes off again, its first thruster
  // firing within the node's arrival radius (2.5) of the perch, across the yard from the tower.
  const std::size_t again = ts::FindLine(lines, "gmAIGoal_JetSniperSniping: 1820 launches", perch);
  ASSERT_LT(again, lines.size()) << outputs[0];
  const std::size_t there = ts::FindLine(lines, "gmActorJetSniper: 1820 thruster ", again);
  ASSERT_LT(there, lines.size()) << outputs[0];
  float x = 0.0f, y = 0.0f, z = 0.0f;
  ASSERT_EQ(std::sscanf(lines[there].c_str() + lines[there].find(" fires at ("), " fires at (%f, %f, %f)", &x, &y, &z), 3)
      << lines[there];
  EXPECT_LT(std::hypot(x - 3.5f, y - 30.5f), 2.5f) << lines[there];
  // (Over its far perch it is out of view and suspended before it lands; resumed, it takes off again for the
  // same node, so this run does not show it circling out.)
  // The jet laser: from its patrol to combat, strafing left and then right.
  const std::size_t combat = ts::FindLine(lines, "gmCreatureJetSniper: 1810 mode combat", out);
  ASSERT_LT(combat, lines.size()) << outputs[0];
  const std::size_t left = ts::FindLine(lines, "gmCreatureJetSniper: 1810 strafes left from (", combat);
  ASSERT_LT(left, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmCreatureJetSniper: 1810 strafes right from (", left), lines.size()) << outputs[0];
  // The shield-arm soldier: patrol (0x1002), closing in (0x1010) as a ball, combat (0x1020), then the lasers.
  const std::size_t closing = ts::FindLine(lines, "gmCreatureShieldArm: 1800 mode 0x1002 -> 0x1010", out);
  ASSERT_LT(closing, lines.size()) << outputs[0];
  EXPECT_EQ(lines[closing + 1], "gmCreatureShieldArm: 1800 goal 0 -> 12") << "leading the way to the robot";
  const std::size_t ball = ts::FindLine(lines, "gmCreatureShieldArm: 1800 ball on at (", closing);
  ASSERT_LT(ball, lines.size()) << outputs[0];
  const std::size_t fights = ts::FindLine(lines, "gmCreatureShieldArm: 1800 mode 0x1010 -> 0x1020", ball);
  ASSERT_LT(fights, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmCreatureShieldArm: 1800 ball off at (", fights), lines.size()) << "unwrapped to fight";
}

}  // namespace yardNorthwestFlyersRunTest
