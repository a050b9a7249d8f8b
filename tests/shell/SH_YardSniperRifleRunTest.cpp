// The sniper rifle on the yard, played headless on a copy of the yard's disc whose grenade soldier is left out:
// fighting, he comes out at the robot as it walks the row, and his grenade (35 of its health) and the blows
// after it throw the robot off its walk, so that it fires once, late. The light grunts fight from their row from
// the start, their bolts striking the robot as it walks, which does not move it. The robot walks along the row
// east of the centre over the grenade launcher and the homing missiles to the sniper rifle (the last taken, on
// R1), comes back before the soldiers and fires: the
// shot strikes grunt 11 straight ahead, which dies of the rifle's hit and bursts, while grunt 10 fights on. The
// robot then tips its aim down a little and fires again: the second shot, pale blue, is seen in flight for the
// one frame it spends between the muzzle and the grass some 26 beyond (it covers about 13 a frame), and its
// impact's small flash shows where it struck, beside the crosshair. Two runs draw alike.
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

namespace shYardSniperRifleRunTest {

// Right to y -5, west along the row to the sniper rifle (x -10), left back before grunt 11, a shot; the aim
// tipped down for three frames, and a second shot.
constexpr const char* kSniperScript = R"(0 0 -
10 0 - 128 128 255 128
50 0 - 128 128 128 255
94 0 - 128 128 128 128
98 0 - 128 128 0 128
114 0 - 128 128 128 128
200 0 R1
206 0 -
240 0 - 128 0 128 128
243 0 - 128 128 128 128
260 0 R1
266 0 -
)";

// Game frames: before the second shot; the shot in flight; its impact's flash on the grass.
constexpr int kBeforeSecondShot = 516;
constexpr int kInFlight = 526;
constexpr int kFlash = 528;

TEST(YardSniperRifleRun, TheRobotTakesTheSniperRifleAndItsShotDropsTheGruntAhead) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : folders) {
    ASSERT_EQ(ts::YardDiscCopy(folder, {ts::YardGrenadierAwayChange()}), "");
    folder.Write("sniper.pad", kSniperScript);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) +
                       " --frames 1000 --pad-script sniper.pad --frame-hash --game-screenshot 396"
                       " --game-screenshot 420 --game-screenshot " + std::to_string(kBeforeSecondShot) +
                       " --game-screenshot " + std::to_string(kInFlight) + " --game-screenshot " +
                       std::to_string(kFlash) + " 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  const std::string& run = outputs[0];

  EXPECT_EQ(testsupport::LinesStartingWith(run, "gmPickupManager: companion 1048576 to slot 0").size(), 1u) << run;
  // The grunts fight the robot from where they stand.
  for (int id : {10, 11, 12}) {
    EXPECT_EQ(
        testsupport::LinesStartingWith(run, "gmCreatureLightGrunt: " + std::to_string(id) + " mode patrol -> combat")
            .size(),
        1u)
        << id;
    EXPECT_FALSE(
        testsupport::LinesStartingWith(run, "gmCreatureLightGrunt: " + std::to_string(id) + " volley 1 at ").empty())
        << id;
  }
  EXPECT_EQ(testsupport::LinesStartingWith(run, "gmWeaponBase2: SniperRifle Fire").size(), 2u) << "one shot a hold";
  const std::vector<std::string> strikes =
      testsupport::LinesStartingWith(run, "gmSniperRifleProjectile: SniperRifle strikes an object at");
  ASSERT_EQ(strikes.size(), 1u) << run;
  float x = 0, y = 0, z = 0;
  ASSERT_EQ(std::sscanf(strikes[0].c_str(), "gmSniperRifleProjectile: SniperRifle strikes an object at (%f, %f, %f)",
                        &x, &y, &z),
            3);
  EXPECT_NEAR(x, 12.0f, 0.5f) << "at grunt 11, (12, 0)";
  EXPECT_NEAR(y, 0.0f, 0.5f);
  EXPECT_GT(z, 0.5f) << "in its body";
  EXPECT_EQ(
      testsupport::LinesStartingWith(run, "gmShadelingDeath: 11 dies in state 3 (hit type 0x2000, weapon 14)").size(),
      1u)
      << run;
  EXPECT_EQ(testsupport::LinesStartingWith(run, "gmShadelingDeath: 10 dies").size(), 0u);

  // Grunt 11's grey figure beside the crosshair before the shot (tinted by the glow of the bolts it fires), grass
  // where it stood after; grunt 10 stays.
  const struct {
    const char* what;
    int frame, x, y;
    std::uint32_t rgb;
  } pixels[] = {
      {"grunt 11 standing", 396, 342, 240, 0x787070},
      {"grunt 11 standing", 396, 343, 244, 0x787070},
      {"the grass where grunt 11 stood", 420, 342, 240, 0x407820},
      {"the grass where grunt 11 stood", 420, 343, 244, 0x508830},
      {"grunt 10 standing", 396, 293, 235, 0x787878},
      {"grunt 10 still standing", 420, 293, 235, 0x787878},
  };
  for (const auto& p : pixels)
    EXPECT_EQ(ts::GameScreenshotRgb(folders[0], p.frame, p.x, p.y), p.rgb) << p.what << " at " << p.frame;

  // The second shot, aimed down, strikes the ground some 26 beyond the muzzle.
  const std::vector<std::string> ground =
      testsupport::LinesStartingWith(run, "gmSniperRifleProjectile: SniperRifle strikes the world at");
  ASSERT_EQ(ground.size(), 1u) << run;
  ASSERT_EQ(std::sscanf(ground[0].c_str(), "gmSniperRifleProjectile: SniperRifle strikes the world at (%f, %f, %f)", &x,
                        &y, &z),
            3);
  EXPECT_NEAR(x, 17.2f, 0.5f);
  EXPECT_NEAR(y, 0.3f, 0.5f);
  EXPECT_NEAR(z, 0.0f, 0.05f) << "on the ground";
  // On its way, half the distance out, the shot shows pale blue over the grass behind it; a frame later
  // only its impact's flash is left, smaller, where the line meets the ground beside the crosshair.
  const struct {
    const char* what;
    int frame, x, y;
    std::uint32_t before, now;
  } second[] = {
      {"the shot in flight", kInFlight, 340, 219, 0x407820, 0xC0D8F8},
      {"the shot in flight", kInFlight, 335, 224, 0x407820, 0xB0D0E0},
      {"the shot in flight", kInFlight, 344, 220, 0x407820, 0xC0D8F8},
      {"the shot in flight", kInFlight, 340, 229, 0x407820, 0xA8C8D0},
      {"gone from its path", kFlash, 340, 219, 0x407820, 0x407820},
      {"its impact's flash", kFlash, 333, 220, 0x488028, 0x98B8A8},
      {"its impact's flash", kFlash, 334, 220, 0x488028, 0x709878},
  };
  for (const auto& p : second) {
    SCOPED_TRACE(::testing::Message() << p.what << " at " << p.x << ", " << p.y << " in frame " << p.frame);
    EXPECT_EQ(ts::GameScreenshotRgb(folders[0], kBeforeSecondShot, p.x, p.y), p.before);
    EXPECT_EQ(ts::GameScreenshotRgb(folders[0], p.frame, p.x, p.y), p.now);
  }

  const std::vector<std::string> hashes[2] = {testsupport::LinesStartingWith(outputs[0], "frame "),
                                              testsupport::LinesStartingWith(outputs[1], "frame ")};
  ASSERT_GT(hashes[0].size(), 700u);
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace shYardSniperRifleRunTest
