// The yard's road (tests/game/enemies/yard.pad), played headless on the yard's own image (build/disc/yard.iso)
// with every pen in it: the robot walks from the start at the wall pen and through it. The wall pen's guerrillas,
// turret, sentry drone and artillery soldier meet it there (the jet bike, in the far south-west corner, the road
// does not reach: its own run is GM_YardJetBikeRunTest): the debug output holds each one's first alert, once, and
// what it does next (the guerrilla rides the robot, the turret's and the drone's shots strike it, the artillery
// soldier goes to fight); the pictures show the guerrilla galloping before
// the wall with the turret beyond its west end, then the turret close by, the robot's death behind the letterbox
// bars, and the picture back once the loss has returned it to the gate and it is up again. Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace yardRoadRunTest {

// Refreshes: the level's load, then two a game frame, past the pad script's last line.
constexpr int c_frames = 3600;

std::size_t Count(const std::vector<std::string>& lines, const std::string& head) {
  std::size_t count = 0;
  for (const std::string& line : lines) count += line.rfind(head, 0) == 0 ? 1 : 0;
  return count;
}

TEST(YardRoad, EveryWallPenTypeIsAlertedOnceByTheRobotAndFightsItAndTwoRunsDrawAlike) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/yard.pad");
  ASSERT_FALSE(script.empty());
  // Picture 160 (game frame 80): the robot, turned south, walks at the wall; guerrilla 1901 gallops at it before
  // the wall's left (east) half, lit by its grenade's glow, the wall's face about it; beyond the wall's west end,
  // on the right against the sky, the manned turret's grey blocks. Picture 1000 (game frame 500): the robot beside
  // the turret, whose grey seat and base fill the view ahead, the sky to the left.
  const std::vector<ts::GamePicturePixel> pictures = {
      {"the galloping guerrilla", 160, 258, 228, 0x987858},
      {"the wall's face beside it", 160, 250, 232, 0x906040},
      {"the turret beyond the wall's west end", 160, 600, 200, 0x787878},
      {"the sky beside the turret", 160, 630, 205, 0xB8D8F0},
      {"the grass to the right, clear of the glow at the lower left", 160, 600, 380, 0x407820},
      {"the turret close by", 1000, 300, 200, 0x787878},
      {"its base", 1000, 560, 300, 0x787878},
      {"the sky beside it", 1000, 100, 200, 0xB8D8F0},
      {"the grass before it", 1000, 80, 400, 0x407820},
      // Picture 1150: the robot has fallen; the death's letterbox bars are in above and below and the world
      // between them is tinted red. Picture 1800: the loss has returned it to the gate and it is up again: the
      // picture is back (sky and grass, the bars out), not the black of the loss's fade.
      {"the death's bar above", 1150, 320, 20, 0x000000},
      {"the death's bar below", 1150, 320, 430, 0x000000},
      {"the tinted world between", 1150, 500, 151, 0xC8A0A8},
      {"the sky once up again", 1800, 600, 100, 0xB8D8F0},
      {"the sky where the bar was", 1800, 320, 20, 0xB8D8F0},
      {"the grass once up again", 1800, 300, 240, 0x488028},
      {"the grass in shade", 1800, 520, 220, 0x306818}};
  tsTempDataRoot runs[2];
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : runs) {
    folder.Write("run.pad", script);
    commands.push_back(ts::YardImageCommand(folder, "--frames " + std::to_string(c_frames) +
                                                        " --frame-hash --pad-script run.pad" +
                                                        ts::GameScreenshotArguments(pictures)));
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  ASSERT_EQ(statuses[1], 0) << outputs[1];
  std::vector<std::string> hashes[2];
  for (int run = 0; run < 2; ++run)
    for (const std::string& line : ts::OutputLines(outputs[run]))
      if (line.rfind("frame ", 0) == 0) hashes[run].push_back(line);
  EXPECT_EQ(hashes[0].size(), static_cast<std::size_t>(c_frames));
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";
  ts::ExpectGamePicturePixels(runs[0], pictures);

  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  // The yard as shipped: every pen's creatures read, the row of soldiers seeing the robot at the start.
  EXPECT_LT(ts::FindLine(lines, "gmCreatureSystem: 49 creatures from \"Levels/Yard/creature\""), lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmCreatureLightGrunt: 10 alert"), lines.size()) << outputs[0];
  // Each wall-pen type's first alert, once (the drone's alarm and the artillery soldier's alert, whose lines
  // name what they do, first), and what each does once alerted.
  struct Alert {
    const char* what;
    const char* line;
    const char* then;
  };
  const Alert alerts[] = {
      {"the manned turret", "gmCreatureTurretManned: 2000 alert at (-18.00, -46.00, 0.00), the robot at (",
       "gmAIGoal_TurretAttack: 2000 fires at "},
      {"the patrolling guerrilla", "gmCreatureGuerrilla: 1901 alert at (5.00, -33.00, 0.00), the robot at (",
       "gmCreatureGuerrilla: 1901 mode 0x20 -> 0x100020"},
      {"the stealthed guerrilla", "gmCreatureGuerrilla: 1900 alert at (", "gmCreatureGuerrilla: 1900 goal 7 -> "},
      {"the artillery soldier", "gmCreatureArtilleryGuy: 2010 alert, goal ", "gmCreatureArtilleryGuy: 2010 goal 1"},
      {"the sentry drone", "gmCreatureSentryDrone: 2020 alarmed (knows where the opponent is), flare yes",
       "gmActorSentryDrone: 2020 fires shot 1 at "}};
  for (const Alert& alert : alerts) {
    const std::size_t at = ts::FindLine(lines, alert.line);
    ASSERT_LT(at, lines.size()) << alert.what << "\n" << outputs[0];
    EXPECT_LT(ts::FindLine(lines, alert.then, at), lines.size()) << alert.what;
  }
  // The turret's alert line comes once, however long it fights.
  EXPECT_EQ(Count(lines, "gmCreatureTurretManned: 2000 alert at ("), 1u);
  // Their shots strike the robot: the turret's ("LaserTurret", type 36), the drone's ("LaserSentryDrone", 37).
  EXPECT_LT(ts::FindLine(lines, "gmMorphonCreature: takes 6.00 (hit type 0x8, weapon type 36)"), lines.size());
  EXPECT_LT(ts::FindLine(lines, "gmMorphonCreature: takes 5.00 (hit type 0x8, weapon type 37)"), lines.size());
}

}  // namespace yardRoadRunTest
