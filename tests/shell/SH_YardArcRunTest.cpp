// The electric arc gun on the yard, played headless on a copy of the yard's disc whose light grunts stand at
// peace where they were placed, whose grenade soldier stays away (he walks into the robot's aim) and whose only
// pickups are the two arc guns'. The robot takes the arc gun on the row y = -5 (not the heavy one beyond it),
// walks to where the grunts' row runs away from it, turns to grunt 10 and holds R1: the arc strikes grunt 10,
// throws its two sub-arcs on to grunts 11 and 12 behind it, and kills 10 and 11. The pictures show the beam's
// blue from the robot's gun to the grunt; two runs draw alike.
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

TEST(YardArcRun, HeldR1RunsTheArcIntoAGruntAndOnToItsNeighbours) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : folders) {
    ASSERT_EQ(ts::YardAtPeaceDiscCopy(
                  folder, ts::JoinedChanges({ts::YardGrenadierAwayChange()}, ts::YardPickupsOnlyChanges({4, 5}))),
              "");
    folder.Write("arc.pad", kArcScript);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) +
                       " --frames 800 --pad-script arc.pad --frame-hash --game-screenshot 560 --game-screenshot 640"
                       " 2>&1");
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
  EXPECT_FLOAT_EQ(x2, 14.0f) << "grunt 12";
  EXPECT_FLOAT_EQ(y2, 2.0f);

  // Grunt 10 and grunt 11 die of the arc (weapon type 11).
  EXPECT_EQ(testsupport::LinesStartingWith(output, "gmShadelingDeath: 10 dies in state 4 (hit type 0x8, weapon 11)")
                .size(),
            1u)
      << output;
  EXPECT_EQ(testsupport::LinesStartingWith(output, "gmShadelingDeath: 11 dies in state 4 (hit type 0x8, weapon 11)")
                .size(),
            1u);

  // Three points along the beam's way from the gun, right of the robot's head, towards grunt 10: grass while the
  // robot turns, the beam's pale blue once R1 is held.
  const struct {
    int x, y;
    std::uint32_t before, during;
  } kPixels[] = {
      {440, 248, 0x487828, 0x88F8F8},
      {450, 250, 0x407820, 0x90F8F8},
      {460, 252, 0x407828, 0x88F8F8},
  };
  for (const auto& p : kPixels) {
    SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
    EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 560, p.x, p.y), p.before);
    EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 640, p.x, p.y), p.during);
  }

  const std::vector<std::string> hashes[2] = {testsupport::LinesStartingWith(outputs[0], "frame "),
                                              testsupport::LinesStartingWith(outputs[1], "frame ")};
  ASSERT_GT(hashes[0].size(), 700u);
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace shYardArcRunTest
