// The vortex cannon on the yard, played headless on a copy of the yard's disc whose only pickup is the vortex
// cannon's, its light grunts at peace and its grenade soldier away. The robot walks right to the launchers' row
// and back onto the vortex cannon's pickup (-12.5, -10), east to x = 0, left to the middle of the yard, turns to
// the soldiers and fires once: the vortex leaves along the aim, rolls into the row of grunts and catches the
// middle one, whose rag doll it drags about itself, rising, until the body leaves the camera's view (where the
// creature system suspends him); it rolls on and ends after its 8 s far along the yard. Two runs hash alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace shYardVortexRunTest {

// Right and back onto the vortex cannon, forward to x = 0, left to y = 0, a turn to +x, one press.
constexpr const char* kScript = R"(0 0 -
10 0 - 128 128 255 128
66 0 -
110 0 - 128 128 128 255
176 0 -
220 0 - 128 128 128 0
286 0 -
330 0 - 128 128 0 128
386 0 -
430 0 - 128 128 128 1
438 0 -
446 0 R1
452 0 -
)";

struct Held {
  int id = 0;
  float t = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f, toX = 0.0f, toY = 0.0f, toZ = 0.0f;
};

TEST(YardVortexRun, TheVortexRollsFromTheAimAndDragsAGruntAboutItself) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  const std::vector<tsDiscChange> changes =
      ts::JoinedChanges(ts::JoinedChanges(ts::YardPickupsOnlyChanges({21}), ts::YardGruntsAtPeaceChanges()),
                        {ts::YardGrenadierAwayChange()});
  for (tsTempDataRoot& folder : folders) {
    ASSERT_EQ(ts::YardDiscCopy(folder, changes), "");
    folder.Write("vortex.pad", kScript);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) +
                       " --frames 1750 --pad-script vortex.pad --frame-hash --game-screenshot 890"
                       " --game-screenshot 900 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  const std::string& run = outputs[0];

  EXPECT_EQ(testsupport::LinesStartingWith(run, "gmPickupManager: companion "),
            std::vector<std::string>{"gmPickupManager: companion 2097152 to slot 0"});
  // One press, one vortex.
  EXPECT_EQ(testsupport::LinesStartingWith(run, "gmWeaponBase2: VortexCannon Fire").size(), 1u) << run;
  const std::vector<std::string> launches =
      testsupport::LinesStartingWith(run, "gmLauncherProjectile_Vortex: a vortex leaves");
  ASSERT_EQ(launches.size(), 1u) << run;
  float x = 0.0f, y = 0.0f, z = 0.0f, dx = 0.0f, dy = 0.0f, dz = 0.0f;
  ASSERT_EQ(
      std::sscanf(launches[0].c_str(), "gmLauncherProjectile_Vortex: a vortex leaves (%f, %f, %f) along (%f, %f, %f)",
                  &x, &y, &z, &dx, &dy, &dz),
      6);
  // From the robot's gun at the middle of the yard, along its aim at the soldiers (+x).
  EXPECT_LT(std::hypot(x, y), 2.0f);
  EXPECT_GT(dx, 0.95f);

  // The vortex catches the middle grunt where he stands and drags his body about itself: each frame the body
  // is where the frame before pulled it, 11 units to the side of the ball and rising, until the grunt's body
  // leaves the camera's view and is suspended.
  std::vector<Held> held;
  int caught = 0;
  for (const std::string& line : ts::OutputLines(run)) {
    Held h;
    int state = 0;
    unsigned hit = 0;
    int weapon = 0;
    if (std::sscanf(line.c_str(),
                    "gmKnockDownCommand: %d knocked down in state %d (hit type 0x%x, weapon %d) at %f %f %f", &h.id,
                    &state, &hit, &weapon, &h.x, &h.y, &h.z) == 7) {
      EXPECT_EQ(h.id, 11) << line;
      EXPECT_EQ(state, 7) << "the vortex's own knock-down: " << line;
      EXPECT_EQ(hit, 0x800u) << line;
      EXPECT_EQ(weapon, 24) << line;
      ++caught;
    }
    if (std::sscanf(line.c_str(),
                    "gmKnockDownCommand: %d held by the vortex at %f s, its body at %f %f %f, pulled to %f %f %f",
                    &h.id, &h.t, &h.x, &h.y, &h.z, &h.toX, &h.toY, &h.toZ) == 8)
      held.push_back(h);
  }
  EXPECT_EQ(caught, 1) << run;
  ASSERT_GE(held.size(), 2u) << run;
  EXPECT_LT(std::hypot(held[0].x - 12.0f, held[0].y), 0.5f) << "caught where he stood";
  for (std::size_t i = 1; i < held.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(held[i].t, held[i - 1].t);
    EXPECT_GT(held[i].toZ, held[i - 1].toZ) << "the pull rises";
    // Dragged towards the point the frame before gave.
    EXPECT_LT(std::hypot(held[i].x - held[i - 1].toX, held[i].y - held[i - 1].toY),
              std::hypot(held[i - 1].x - held[i - 1].toX, held[i - 1].y - held[i - 1].toY));
  }
  EXPECT_GT(held.back().y, 5.0f) << "dragged well off his place";
  EXPECT_GT(held.back().z, held[0].z + 1.0f) << "and lifted";
  // The vortex ends after its 8 s, far along the yard.
  const std::vector<std::string> ends =
      testsupport::LinesStartingWith(run, "gmLauncherProjectile_Vortex: a vortex ends");
  ASSERT_EQ(ends.size(), 1u) << run;
  float seconds = 0.0f;
  ASSERT_EQ(std::sscanf(ends[0].c_str(), "gmLauncherProjectile_Vortex: a vortex ends at (%f, %f, %f) after %f s", &x,
                        &y, &z, &seconds),
            4);
  EXPECT_NEAR(seconds, 8.0f, 0.05f);
  EXPECT_GT(x, 30.0f);

  // Before the shot the grass shows beside the grunt; just after it the vortex's blue glow lies over it.
  EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 890, 362, 243), 0x488028u);
  EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 900, 362, 243), 0x5878F8u);

  const std::vector<std::string> hashes[2] = {testsupport::LinesStartingWith(outputs[0], "frame "),
                                              testsupport::LinesStartingWith(outputs[1], "frame ")};
  ASSERT_EQ(hashes[0].size(), 1750u);
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";
}

}  // namespace shYardVortexRunTest
