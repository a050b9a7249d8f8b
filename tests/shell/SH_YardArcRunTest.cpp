// The electric arc gun on the yard, played headless on a copy of the yard's disc whose light grunts stand at
// peace where they were placed, whose grenade soldier stays away (he walks into the robot's aim) and whose only
// pickups are the two arc guns', and whose grunt 12 stands a step left of the beam's way, behind grunt 10, so
// that it shows beside grunt 10 in the pictures. The robot takes the arc gun on the row y = -5 (not the heavy
// one beyond it), walks to where the grunts' row runs away from it, turns to grunt 10 and holds R1: the arc
// strikes grunt 10, throws its two sub-arcs on to grunts 11 and 12 behind it, kills grunt 10 and moves on to
// grunt 11. The pictures show the beam's blue from the robot's gun to the grunt and a sub-arc's running down to
// grunt 12's feet; two runs draw alike.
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
// row of grunts 10, 11 and 12 runs away from the robot; a turn of the aim to the left onto grunt 10, and R1
// held for five seconds.
constexpr const char* kArcScript = R"(0 0 -
10 0 - 128 128 255 128
50 0 - 128 128 128 255
116 0 - 128 128 128 128
124 0 - 128 128 255 128
151 0 - 128 128 128 128
186 0 - 128 128 128 0
245 0 - 128 128 128 128
270 0 - 0 128 128 128
281 0 - 128 128 128 128
290 0 R1
440 0 -
)";

// Grunt 12 from (14, 2) to (12.72, 2.19): five steps beyond grunt 10 along the beam and 1.3 to its left, inside
// the sub-arcs' sweep but clear of grunt 10's figure.
inline tsDiscChange GruntTwelveBesideTheBeamChange() {
  const std::string record = "\t\tObjectId:       12\n\t\tNotDefault ";
  return {"Levels/Yard/creature.tdb", record + "14 2 0\n", record + "12.72 2.19 0\n"};
}

// Game frames: the robot turned to grunt 10, R1 not yet held; the arc on grunt 10 with its sub-arcs.
constexpr int kBefore = 575;
constexpr int kSubArcs = 600;

TEST(YardArcRun, HeldR1RunsTheArcIntoAGruntAndOnToItsNeighbours) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : folders) {
    ASSERT_EQ(ts::YardAtPeaceDiscCopy(folder, ts::JoinedChanges({ts::YardGrenadierAwayChange(),
                                                                 GruntTwelveBesideTheBeamChange()},
                                                                ts::YardPickupsOnlyChanges({4, 5}))),
              "");
    folder.Write("arc.pad", kArcScript);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) +
                       " --frames 900 --pad-script arc.pad --frame-hash --game-screenshot 560 --game-screenshot 640" +
                       " --game-screenshot " + std::to_string(kBefore) + " --game-screenshot " +
                       std::to_string(kSubArcs) + " 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  const std::string& output = outputs[0];

  // The arc gun taken, not the heavy one, and fired once for the whole hold.
  EXPECT_EQ(testsupport::LinesStartingWith(output, "gmPickupManager: companion 16 to slot 0").size(), 1u) << output;
  EXPECT_TRUE(testsupport::LinesStartingWith(output, "gmPickupManager: companion 32 ").empty());
  EXPECT_EQ(testsupport::LinesStartingWith(output, "gmWeaponBase2: ElectricArc1 Fire").size(), 1u);

  // The beam's first strike is on grunt 10, and its two sub-arcs go on to grunts 11 and 12 where they stand.
  const std::vector<std::string> strikes =
      testsupport::LinesStartingWith(output, "gmElectricArcProjectile: the arc strikes creature ");
  ASSERT_FALSE(strikes.empty()) << output;
  unsigned int struck = 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  ASSERT_EQ(std::sscanf(strikes[0].c_str(), "gmElectricArcProjectile: the arc strikes creature %u at (%f, %f, %f)",
                        &struck, &x, &y, &z),
            4);
  EXPECT_NEAR(x, 10.0f, 0.5f) << strikes[0];
  EXPECT_NEAR(y, -2.0f, 0.5f);
  EXPECT_GT(z, 1.0f) << "in the body, not at the feet";
  const std::vector<std::string> subArcs =
      testsupport::LinesStartingWith(output, "gmElectricArcProjectile: sub-arcs to creature ");
  ASSERT_FALSE(subArcs.empty()) << output;
  unsigned int first = 0, second = 0;
  float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  ASSERT_EQ(std::sscanf(subArcs[0].c_str(),
                        "gmElectricArcProjectile: sub-arcs to creature %u at (%f, %f, %f) creature %u at (%f, %f, %f)",
                        &first, &x1, &y1, &z1, &second, &x2, &y2, &z2),
            8)
      << subArcs[0];
  EXPECT_NE(first, struck);
  EXPECT_NE(second, struck);
  EXPECT_NE(first, second);
  EXPECT_FLOAT_EQ(x1, 12.0f) << "grunt 11";
  EXPECT_FLOAT_EQ(y1, 0.0f);
  EXPECT_FLOAT_EQ(x2, 12.72f) << "grunt 12";
  EXPECT_FLOAT_EQ(y2, 2.19f);

  // Grunt 10 dies of the arc (weapon type 11) and bursts; the held arc then strikes grunt 11 and its sub-arc goes on
  // to grunt 12.
  EXPECT_EQ(testsupport::LinesStartingWith(output, "gmShadelingDeath: 10 dies in state 4 (hit type 0x8, weapon 11)")
                .size(),
            1u)
      << output;
  ASSERT_GE(strikes.size(), 2u) << output;
  EXPECT_EQ(strikes[1].rfind("gmElectricArcProjectile: the arc strikes creature " + std::to_string(first) + " at", 0),
            0u)
      << strikes[1];
  ASSERT_GE(subArcs.size(), 2u);
  EXPECT_EQ(subArcs[1], "gmElectricArcProjectile: sub-arcs to creature " + std::to_string(second) +
                            " at (12.72, 2.19, 0.00)");

  // Three points along the beam's way from the gun, right of the robot's head, towards grunt 10: grass while the
  // robot turns, the beam's pale blue once R1 is held.
  const struct {
    int x, y;
    std::uint32_t before, during;
  } kPixels[] = {
      {440, 248, 0x487828, 0xB8F8F8},
      {450, 250, 0x407820, 0xB0F8F8},
      {460, 252, 0x407828, 0x90F8F8},
  };
  for (const auto& p : kPixels) {
    SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
    EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 560, p.x, p.y), p.before);
    EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 640, p.x, p.y), p.during);
  }

  // Four points of the sub-arc that runs from behind grunt 10 down and left to grunt 12's feet: the grass between
  // the two grunts with the robot turned to them before R1, the sub-arc's blue while the arc holds grunt 10.
  const struct {
    int x, y;
    std::uint32_t before, during;
  } kSubArcPixels[] = {
      {327, 248, 0x407828, 0x90F8F8},
      {321, 252, 0x488028, 0xC0F0E8},
      {318, 251, 0x488028, 0x90F8F8},
      {306, 255, 0x488028, 0x88F0E8},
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
