// The yard's road (tests/game/enemies/yard.pad), played headless on the yard's own image (build/disc/yard.iso)
// with every pen in it. From the centre the robot walks north-west past the north-west pen's generators and on
// at the sergeant, where it falls; up again north of the centre it walks south past the centre, the box pen's east
// end and on to the wall's west end; then past the turret, the sentry drone and the artillery soldier south of the
// wall to the east hill's spider tank; north to the field pen's generator; back across the yard south of the row
// and west along the wall to the jet bike in the far south-west. Each fall leaves it where its body comes to rest,
// and it gets up there. The debug output holds every wall-pen type's first alert, once, and what it does next (the
// guerrillas ride the robot, the turret and the drone fire at it and strike it, the artillery soldier fires its
// mortar, the jet bike seats its crew and charges the robot firing both guns), and each other pen's first alert;
// the robot never takes a companion pickup. The pictures show each wall-pen type. Two runs draw alike.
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
constexpr int c_frames = 9600;

std::size_t Count(const std::vector<std::string>& lines, const std::string& head) {
  std::size_t count = 0;
  for (const std::string& line : lines) count += line.rfind(head, 0) == 0 ? 1 : 0;
  return count;
}

TEST(YardRoad, EveryPenIsAlertedAndEveryWallPenTypeFightsTheRobotAndTwoRunsDrawAlike) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/yard.pad");
  ASSERT_FALSE(script.empty());
  // Picture 708, on the first walk, north of the tower: the sentry drone hovers ahead, above the robot's head, its
  // beam a dashed line beside it, under the sky. Picture 1530, south of the centre: the patrolling guerrilla gallops
  // in at the robot's right, the wall's face beyond it. Picture 2504, up again by the wall's west end: the manned
  // turret's grey blocks fill the right of the view, the wall's end the left.
  const std::vector<ts::GamePicturePixel> pictures = {
      {"the sentry drone", 708, 440, 130, 0x787878},
      {"its other end", 708, 400, 120, 0x787878},
      {"the sky beside it", 708, 530, 130, 0xB8D8F0},
      {"the sky below it", 708, 440, 190, 0xB8D8F0},
      {"the galloping guerrilla", 1530, 470, 260, 0x787878},
      {"its back", 1530, 500, 250, 0x787878},
      {"the grass beside it", 1530, 540, 250, 0x608020},
      {"the wall beyond", 1530, 600, 200, 0x705850},
      {"the turret", 2504, 500, 200, 0x787878},
      {"its gun", 2504, 560, 200, 0x787878},
      {"its seat", 2504, 520, 250, 0x787878},
      {"the sky beside it", 2504, 620, 120, 0xB8D8F0},
      {"the wall's end", 2504, 60, 200, 0x685858},
      // Picture 3620, on the far south ground: the artillery soldier's broad body, lit white by the sun behind
      // the camera, right of the robot, the sky above it. Picture 8206, by the far south-west pen: the jet bike
      // charges past the robot's left with its driver seated on it, under the sky.
      {"the artillery soldier", 3620, 560, 250, 0xF8F8F8},
      {"its back", 3620, 600, 220, 0xF8F8F8},
      {"the sky above it", 3620, 560, 120, 0xB8D8F0},
      {"the grass left of the robot", 3620, 250, 270, 0x407820},
      {"the jet bike", 8206, 250, 270, 0x787878},
      {"its driver", 8206, 260, 185, 0x787878},
      {"the sky above the driver", 8206, 260, 150, 0xB8D8F0},
      {"the grass under the bike", 8206, 200, 305, 0x284028}};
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
  EXPECT_LT(ts::FindLine(lines, "gmCreatureSystem: 49 creatures from \"Levels/Yard/creature\""), lines.size())
      << outputs[0];
  // Each other pen's first alert: the row at the start; the north-west pen's two generators and the sergeant's
  // squad; the box pen's rifleman; the hill's spider tank; the field pen's generator.
  const char* const pens[] = {"gmCreatureLightGrunt: 10 alert",
                              "gmCreatureGenerator: generator 1830 brings creature ",
                              "gmCreatureGenerator: generator 1700 brings creature ",
                              "gmCreatureAI.squad 1750 leads squad 7 into combat",
                              "gmCreatureMediumGrunt.mode 1601 combat",
                              "gmCreatureSpiderTank 1410 goes into combat",
                              "gmCreatureGenerator: generator 1500 brings creature "};
  for (const char* pen : pens) EXPECT_LT(ts::FindLine(lines, pen), lines.size()) << pen;
  // Each wall-pen type's first alert, once, and what each does once alerted.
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
      {"the stealthed guerrilla", "gmCreatureGuerrilla: 1900 alert at (",
       "gmCreatureGuerrilla: 1900 mode 0x20 -> 0x100020"},
      {"the artillery soldier", "gmCreatureArtilleryGuy: 2010 alert, goal ", "gmWeaponBase2: Mortar Fire"},
      {"the sentry drone", "gmCreatureSentryDrone: 2020 alarmed (knows where the opponent is), flare yes",
       "gmActorSentryDrone: 2020 fires shot 1 at "},
      {"the jet bike", "gmCreatureJetBike: 1950 alert at (", "gmCreatureJetBike: 1950 goal 1"}};
  for (const Alert& alert : alerts) {
    const std::size_t at = ts::FindLine(lines, alert.line);
    ASSERT_LT(at, lines.size()) << alert.what << "\n" << outputs[0];
    EXPECT_EQ(ts::FindLine(lines, alert.line, at + 1), lines.size()) << alert.what << ": one alert line";
    EXPECT_LT(ts::FindLine(lines, alert.then, at), lines.size()) << alert.what;
  }
  // The bike seats its driver before it reports its alert, and its passenger; it lets the passenger off and, with
  // nobody left to fetch, charges the robot with its driver aboard, both guns firing.
  const std::size_t driver = ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 0 rider 1951 mounted");
  EXPECT_LT(driver, ts::FindLine(lines, "gmCreatureJetBike: 1950 alert at ("));
  EXPECT_LT(ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 1 rider 1952 mounted", driver), lines.size());
  const std::size_t charge = ts::FindLine(lines, "gmCreatureJetBike: 1950 goal 1");
  EXPECT_LT(ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 1 rider 1952 dismounted", driver), charge);
  EXPECT_LT(ts::FindLine(lines, "gmActorJetBike: gun 0 fires", charge), lines.size());
  EXPECT_LT(ts::FindLine(lines, "gmActorJetBike: gun 1 fires", charge), lines.size());
  EXPECT_EQ(ts::FindLine(lines, "gmCreatureJetBike: 1950 seat 0 rider 1951 dismounted"), lines.size());
  // Their shots strike the robot: the turret's ("LaserTurret", type 36), the drone's ("LaserSentryDrone", 37), the
  // bike's ("MachineGunJetBike", 38, only once it charges).
  EXPECT_LT(ts::FindLine(lines, "gmMorphonCreature: takes 6.00 (hit type 0x8, weapon type 36)"), lines.size());
  EXPECT_LT(ts::FindLine(lines, "gmMorphonCreature: takes 5.00 (hit type 0x8, weapon type 37)"), lines.size());
  EXPECT_LT(ts::FindLine(lines, "gmMorphonCreature: takes 5.00 (hit type 0x8, weapon type 38)", charge), lines.size());
  // The road keeps clear of the companion pickups west of the centre, on foot and in its falls.
  EXPECT_EQ(Count(lines, "gmPickupManager: companion "), 0u);
}

}  // namespace yardRoadRunTest
