// The electric arc gun on the yard, played headless on a copy of the yard's disc whose grenade soldier stays
// away (he walks into the robot's aim) and whose only pickups are the two arc guns', and whose grunt 12 stands a
// step left of the beam's way, behind grunt 10, so that it shows beside grunt 10 in the pictures. The light
// grunts fight the robot from the start; grunt 10 steps out from (10, -2) to (8.98, -4.85) and volleys from
// there. The robot takes the arc gun on the row y = -5 (not the heavy one beyond it), walks to where the grunts'
// row runs away from it, turns to grunt 10 and holds R1: the arc strikes grunt 10 and throws its two sub-arcs on
// to grunts 11 and 12 behind it. Grunt 10, struck while it fires, flinches again and again and turns until its
// body slips off the arc's line: the arc then strikes no creature and grunt 10 lives. The pictures show the
// beam's blue from the robot's gun to the grunt and the sub-arcs' running on to grunts 11 and 12; two runs draw
// alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace shYardArcRunTest {

// Right to y -5 and back (-x) onto the arc gun (x -15), right again and forward to (-3.4, -13.3), where the
// row of grunts 10, 11 and 12 runs away from the robot; a turn of the aim to the left onto grunt 10 where it
// fights, and R1 held for five seconds.
constexpr const char* kArcScript = R"(0 0 -
10 0 - 128 128 255 128
50 0 - 128 128 128 255
116 0 - 128 128 128 128
124 0 - 128 128 255 128
151 0 - 128 128 128 128
186 0 - 128 128 128 0
245 0 - 128 128 128 128
270 0 - 0 128 128 128
280 0 - 128 128 128 128
290 0 R1
440 0 -
)";

// Grunt 12 from (14, 2) to (12.72, 2.19): five steps beyond grunt 10 along the beam and 1.3 to its left, inside
// the sub-arcs' sweep but clear of grunt 10's figure.
inline tsDiscChange GruntTwelveBesideTheBeamChange() {
  const std::string record = "\t\tObjectId:       12\n\t\tNotDefault ";
  return {"Levels/Yard/creature.tdb", record + "14 2 0\n", record + "12.72 2.19 0\n"};
}

// Game frames: the robot turned to grunt 10, R1 not yet held (560 and 575); the arc on grunt 10 with its
// sub-arcs.
constexpr int kBefore = 575;
constexpr int kSubArcs = 600;

TEST(YardArcRun, HeldR1RunsTheArcIntoAGruntAndOnToItsNeighbours) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : folders) {
    ASSERT_EQ(
        ts::YardDiscCopy(folder, ts::JoinedChanges({ts::YardGrenadierAwayChange(), GruntTwelveBesideTheBeamChange()},
                                                   ts::YardPickupsOnlyChanges({4, 5}))),
        "");
    folder.Write("arc.pad", kArcScript);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) +
                       " --frames 900 --pad-script arc.pad --frame-hash --game-screenshot 560" + " --game-screenshot " +
                       std::to_string(kBefore) + " --game-screenshot " + std::to_string(kSubArcs) + " 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  const std::string& output = outputs[0];

  // The arc gun taken, not the heavy one, and fired once for the whole hold.
  EXPECT_EQ(testsupport::LinesStartingWith(output, "gmPickupManager: companion 16 to slot 0").size(), 1u) << output;
  EXPECT_TRUE(testsupport::LinesStartingWith(output, "gmPickupManager: companion 32 ").empty());
  EXPECT_EQ(testsupport::LinesStartingWith(output, "gmWeaponBase2: ElectricArc1 Fire").size(), 1u);

  // Grunt 10 fights from where it has stepped to.
  EXPECT_FALSE(testsupport::LinesStartingWith(output, "gmCreatureLightGrunt: 10 volley 1 at (8.98, -4.85)").empty())
      << output;

  // The beam's first strike is on grunt 10, and its two sub-arcs go on to grunts 11 and 12 where they stand: first
  // to grunt 11 alone, then to both.
  const std::vector<std::string> strikes =
      testsupport::LinesStartingWith(output, "gmElectricArcProjectile: the arc strikes ");
  ASSERT_GE(strikes.size(), 2u) << output;
  unsigned int struck = 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  ASSERT_EQ(std::sscanf(strikes[0].c_str(), "gmElectricArcProjectile: the arc strikes creature %u at (%f, %f, %f)",
                        &struck, &x, &y, &z),
            4)
      << strikes[0];
  EXPECT_NEAR(x, 9.0f, 0.5f) << strikes[0];
  EXPECT_NEAR(y, -5.0f, 0.5f);
  EXPECT_GT(z, 1.0f) << "in the body, not at the feet";
  const std::vector<std::string> subArcs =
      testsupport::LinesStartingWith(output, "gmElectricArcProjectile: sub-arcs to ");
  ASSERT_GE(subArcs.size(), 3u) << output;
  unsigned int first = 0, second = 0;
  float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  ASSERT_EQ(std::sscanf(subArcs[0].c_str(), "gmElectricArcProjectile: sub-arcs to creature %u at (%f, %f, %f)", &first,
                        &x1, &y1, &z1),
            4)
      << subArcs[0];
  EXPECT_FLOAT_EQ(x1, 12.0f) << "grunt 11";
  EXPECT_FLOAT_EQ(y1, 0.0f);
  ASSERT_EQ(std::sscanf(subArcs[1].c_str(),
                        "gmElectricArcProjectile: sub-arcs to creature %u at (%f, %f, %f) creature %u at (%f, %f, %f)",
                        &first, &x1, &y1, &z1, &second, &x2, &y2, &z2),
            8)
      << subArcs[1];
  EXPECT_NE(first, struck);
  EXPECT_NE(second, struck);
  EXPECT_NE(first, second);
  EXPECT_FLOAT_EQ(x1, 12.0f) << "grunt 11";
  EXPECT_FLOAT_EQ(y1, 0.0f);
  EXPECT_FLOAT_EQ(x2, 12.72f) << "grunt 12";
  EXPECT_FLOAT_EQ(y2, 2.19f);

  // Held by the arc, grunt 10 flinches at each strike and turns until it slips off the arc's line: the arc then
  // strikes no creature, its sub-arcs end, and grunt 10 lives.
  EXPECT_GE(testsupport::LinesStartingWith(output, "gmShadelingMeleeHitReaction: 10 at ").size(), 5u) << output;
  EXPECT_EQ(strikes[1], "gmElectricArcProjectile: the arc strikes no creature");
  EXPECT_EQ(subArcs[2], "gmElectricArcProjectile: sub-arcs to none");
  EXPECT_TRUE(testsupport::LinesStartingWith(output, "gmShadelingDeath: 10 dies").empty()) << output;

  // Three points along the beam's way from the gun, left of the robot's head, to grunt 10: grass with the robot
  // turned to it before R1, the beam's pale blue while it strikes the grunt.
  const struct {
    int x, y;
    std::uint32_t before, during;
  } kPixels[] = {
      {370, 233, 0x488028, 0xB8F0E8},
      {360, 243, 0x407820, 0x88F0F0},
      {350, 228, 0x488028, 0xB8F0F0},
  };
  for (const auto& p : kPixels) {
    SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
    EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 560, p.x, p.y), p.before);
    EXPECT_EQ(ts::GameScreenshotRgb(folders[0], kSubArcs, p.x, p.y), p.during);
  }

  // Four points of the sub-arcs that run from grunt 10 left to grunts 11 and 12: the grass between the grunts with
  // the robot turned to them before R1, the sub-arcs' blue while the arc holds grunt 10.
  const struct {
    int x, y;
    std::uint32_t before, during;
  } kSubArcPixels[] = {
      {322, 245, 0x487820, 0x98F8F8},
      {316, 248, 0x488028, 0x90F8F8},
      {304, 249, 0x407828, 0x88F8F8},
      {286, 249, 0x488030, 0xA0F0E8},
  };
  for (const auto& p : kSubArcPixels) {
    SCOPED_TRACE(::testing::Message() << "sub-arc at " << p.x << ", " << p.y);
    EXPECT_EQ(ts::GameScreenshotRgb(folders[0], kBefore, p.x, p.y), p.before);
    EXPECT_EQ(ts::GameScreenshotRgb(folders[0], kSubArcs, p.x, p.y), p.during);
  }

  const std::vector<std::string> hashes[2] = {testsupport::LinesStartingWith(outputs[0], "frame "),
                                              testsupport::LinesStartingWith(outputs[1], "frame ")};
  ASSERT_GT(hashes[0].size(), 700u);
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace shYardArcRunTest
