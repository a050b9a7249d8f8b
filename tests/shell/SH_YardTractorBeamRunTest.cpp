// The tractor beam on the yard, played headless on a copy of the yard's disc whose grenade soldier is left out
// (his grenades would kill the grunt first). The light grunts fight the robot from the start; grunt 10 steps out
// from (10, -2) to (8.98, -4.85) and volleys from there. The robot strafes right, runs west and strafes onto the
// tractor beam's pickup at (-12.5, -5), comes back level with grunt 10 where it now stands, turns to face the
// soldiers and holds R1: the beam reaches from its gun into the grunt and holds it there, the grunt dies of it as
// a ragdoll (hit type 0x200) and bursts. Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace shYardTractorBeamRunTest {

// Right, back (west) to x -12, right onto the pickup, left to y -4.95, a tap up to face the soldiers, and R1
// held from frame 200 to 600.
constexpr const char* kScript = R"(0 0 -
10 0 - 128 128 255 128
30 0 - 128 128 128 255
96 0 - 128 128 255 128
120 0 - 128 128 0 128
146 0 - 128 128 128 128
166 0 - 128 128 128 0
170 0 - 128 128 128 128
200 0 R1
600 0 -
)";

// Game frames: the beam on the living grunt, on the grunt falling, and after the burst (the beam off).
constexpr int kHeld = 420;
constexpr int kFalling = 540;
constexpr int kAfter = 680;

TEST(YardTractorBeamRun, TheBeamHoldsAGruntUntilItDiesFallsAsARagdollAndBursts) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : folders) {
    ASSERT_EQ(ts::YardDiscCopy(folder, {ts::YardGrenadierAwayChange()}), "");
    folder.Write("tractor.pad", kScript);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) + " --frames 760 --pad-script tractor.pad --frame-hash" +
                       " --game-screenshot " + std::to_string(kHeld) + " --game-screenshot " +
                       std::to_string(kFalling) + " --game-screenshot " + std::to_string(kAfter) + " 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  const std::string& run = outputs[0];

  EXPECT_EQ(testsupport::LinesStartingWith(run, "gmPickupManager: companion 4398046511104 to slot 0").size(), 1u)
      << run;
  const std::vector<std::string> fired = testsupport::LinesStartingWith(run, "gmWeaponBase2: TractorBeam Fire");
  ASSERT_GE(fired.size(), 1u) << run;

  // Grunt 10 fights from where it has stepped to.
  EXPECT_EQ(testsupport::LinesStartingWith(run, "gmCreatureLightGrunt: 10 volley 1 at (8.98, -4.85)").size(), 1u)
      << run;

  // The beam's first end is grunt 10, a step before its centre, at the gun's height.
  const std::vector<std::string> ends =
      testsupport::LinesStartingWith(run, "gmTractorBeamProjectile: the beam ends on a creature at");
  ASSERT_GE(ends.size(), 1u) << run;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  ASSERT_EQ(std::sscanf(ends[0].c_str(), "gmTractorBeamProjectile: the beam ends on a creature at (%f, %f, %f)", &x, &y,
                        &z),
            3);
  EXPECT_NEAR(x, 8.8f, 0.3f);
  EXPECT_NEAR(y, -4.9f, 0.5f);
  EXPECT_NEAR(z, 1.5f, 0.1f);

  // It dies of the beam as a ragdoll, and bursts.
  int id = 0, state = 0, hit = 0, weapon = 0;
  const std::vector<std::string> deaths = testsupport::LinesStartingWith(run, "gmShadelingDeath: 10 dies");
  ASSERT_EQ(deaths.size(), 1u) << run;
  ASSERT_EQ(std::sscanf(deaths[0].c_str(), "gmShadelingDeath: %d dies in state %d (hit type 0x%x, weapon %d)", &id,
                        &state, &hit, &weapon),
            4);
  EXPECT_EQ(state, 3) << "a ragdoll death";
  EXPECT_EQ(hit, 0x200);
  EXPECT_EQ(weapon, 23);
  EXPECT_EQ(testsupport::LinesStartingWith(run, "gmShadelingDeath: 10 bursts into").size(), 1u) << run;
  EXPECT_TRUE(testsupport::LinesStartingWith(run, "gmShadelingDeath: 11 dies").empty());
  EXPECT_TRUE(testsupport::LinesStartingWith(run, "gmShadelingDeath: 12 dies").empty());

  // The beam's green runs from the gun to the grunt while it holds it (lit by the glow of the grunts' bolts
  // striking the robot) and as it falls; after the burst the beam is off, the grass shows there and the
  // burst's limbs fly over the sky.
  struct Point {
    int x, y;
    std::uint32_t held, falling, after;
  };
  const Point points[] = {
      {436, 241, 0x90F0B8, 0x68F8C0, 0x487828},
      {376, 229, 0x98F8B8, 0x60F8B8, 0x407820},
      {364, 231, 0x98F8B8, 0x68F8B8, 0x407828},
      {352, 234, 0x88F8C0, 0x68F8C0, 0x488028},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(ts::GameScreenshotRgb(folders[0], kHeld, p.x, p.y), p.held);
    EXPECT_EQ(ts::GameScreenshotRgb(folders[0], kFalling, p.x, p.y), p.falling);
    EXPECT_EQ(ts::GameScreenshotRgb(folders[0], kAfter, p.x, p.y), p.after);
  }
  EXPECT_EQ(ts::GameScreenshotRgb(folders[0], kHeld, 300, 300), 0x407820u) << "the grass beside";

  const std::vector<std::string> hashes[2] = {testsupport::LinesStartingWith(outputs[0], "frame "),
                                              testsupport::LinesStartingWith(outputs[1], "frame ")};
  ASSERT_GT(hashes[0].size(), 700u);
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace shYardTractorBeamRunTest
