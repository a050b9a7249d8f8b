// The yard's ramp pen, played headless on a copy of the yard with the pen's soldiers (ts::YardRampPenChanges),
// whose warp gate is turned to face the ramp (north) and whose light soldiers are at peace, with the pen's pad script (tests/game/enemies/ramp.pad): as the robot
// walks up to the ramp its two soldiers wake; the one placed in the sky above the ramp drops onto it, falling
// for the time the game's acceleration (9.81, "GlobalCreatureData") gives its height; the one above the ramp's
// top drops onto it, then follows its nodes and jumps off the top to the ground beyond. Two runs draw alike.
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

namespace {

struct Landing {
  float x = 0, y = 0, z = 0, fell = 0, fallTime = 0;
};

// The fall time of a drop of h at acceleration a that stays under its terminal speed.
float FallTime(float h, float a) { return std::sqrt(2.0f * h / a); }

TEST(YardRamp, ThePensSoldiersDropOntoTheRampAndOneJumpsOffItsTopAndTwoRunsDrawAlike) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/ramp.pad");
  ASSERT_FALSE(script.empty());
  // Pictures (looked at, not compared) of the robot at the ramp as the soldiers fall and after they land.
  const std::vector<ts::GamePicturePixel> pictures = {{"the ramp's face", 70, 300, 230, 0xF8E8D8},
                                                      {"the ramp's face", 140, 300, 230, 0xF8E8D8}};
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRunsAtPeace(runs, script, 700, pictures, outputs,
                         ts::JoinedChanges(ts::YardRampPenChanges(), {ts::YardGateFacingChange(90.0f)}));
  if (HasFatalFailure()) return;

  std::vector<Landing> landings;
  std::vector<std::string> order;
  float fromX = 0, fromY = 0, fromZ = 0, toX = 0, toY = 0, toZ = 0, landX = 0, landY = 0, landZ = 0;
  int jumps = 0, jumpLandings = 0;
  for (const std::string& line : ts::OutputLines(outputs[0])) {
    Landing l;
    if (std::sscanf(line.c_str(), "gmDropFromSkyCommand: lands at (%f, %f, %f) after %f s of %f s", &l.x, &l.y, &l.z,
                    &l.fell, &l.fallTime) == 5) {
      landings.push_back(l);
      order.push_back("drop");
    }
    if (std::sscanf(line.c_str(), "gmShadelingJump: takes off at (%f, %f, %f) for (%f, %f, %f)", &fromX, &fromY, &fromZ,
                    &toX, &toY, &toZ) == 6) {
      ++jumps;
      order.push_back("jump");
    }
    if (std::sscanf(line.c_str(), "gmShadelingJump: lands at (%f, %f, %f)", &landX, &landY, &landZ) == 3)
      ++jumpLandings;
    EXPECT_EQ(line.find("off the map"), std::string::npos) << line;
  }
  ASSERT_EQ(landings.size(), 2u) << outputs[0];
  // The soldier above the ramp's top (4 high at y 30.5, over the ramp's 2.44 there) lands first, then the one
  // 8 above the ramp's middle (9.5 high at y 28, over its 1.5).
  const struct {
    float y, height;
  } kDrops[] = {{30.5f, 4.0f - 2.4375f}, {28.0f, 8.0f}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Landing& l = landings[static_cast<std::size_t>(i)];
    EXPECT_NEAR(l.x, 0.0f, 1e-3f) << "straight down";
    EXPECT_NEAR(l.y, kDrops[i].y, 1e-3f);
    EXPECT_NEAR(l.fallTime, FallTime(kDrops[i].height, 9.81f), 2e-3f) << "the disc's acceleration, 9.81";
    EXPECT_NEAR(l.fell, l.fallTime, 1.0f / 29.0f) << "it falls for the time worked out";
    EXPECT_GT(l.z, 1.0f) << "on the ramp, not the grass";
  }
  // The jump follows the second soldier's drop onto the ramp's top: off the top, down to the ground beyond.
  ASSERT_EQ(jumps, 1) << outputs[0];
  EXPECT_EQ(jumpLandings, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"drop", "drop", "jump"}));
  // It takes off where its chain's first node stands on the ramp's top, (0, 31, 2.6), for its second beyond.
  EXPECT_NEAR(fromY, 31.0f, 0.5f);
  EXPECT_GT(fromZ, 2.4f) << "from the ramp's top (2.44 high where it stands)";
  EXPECT_GT(toY, 32.0f) << "beyond the ramp";
  EXPECT_NEAR(toZ, 0.0f, 0.05f) << "on the ground";
  EXPECT_NEAR(landY, toY, 1e-3f);
  EXPECT_NEAR(landZ, toZ, 1e-3f);
}

}  // namespace
