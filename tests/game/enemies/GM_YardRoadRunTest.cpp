// The yard's road (tests/game/enemies/yard.pad), played headless on a copy of the yard's own image with every pen
// in it and the configuration's "godModePlayer" on: the robot takes every hit, but whenever one would empty its
// energy the energy fills again, so it never falls and the view keeps its heading, and the left stick walks it
// the same road whatever the pens do. From the centre it walks north-west past the north-west pen's generators
// and on at the sergeant and his squad; back south, west of the companion pickups, to the box pen's east end;
// south past the manned turret at the wall's west end, east along the far south ground past the sentry drone and
// the artillery soldier to the east hill's spider tank; north to the field pen's generator; back west-south-west
// across the yard south of the row, west along the box pen's south side and south to the jet bike in the far
// south-west, which wakes as the robot comes near. The debug output holds every wall-pen type's first alert, once,
// and what it does next (the guerrillas ride the robot, the turret and the drone fire at it and strike it, the
// artillery soldier curls up under its shield as the robot nears, the jet bike's body takes to its thrusters), and
// each other pen's first alert; the robot never takes a companion pickup and its energy is never seen at nothing.
// The box pen's guard keeps near his post and the artillery soldier glides on its curve. The sergeant raises his
// block and lowers it again as he duels the robot. By the field pen's generator the robot stands while the first
// drop ship lets its shield-arm soldier go as a ball, which bounces and rolls, and the soldier, standing, strikes
// the robot with his lasers. The north-west pen's follower, once it has taken its place behind the squad's
// leader, keeps it to the end without starting its formation flight again. The pictures show the robot as the
// guerrilla rides it, the shield-arm soldier's lasers flashing ahead of it and the jet bike. Two runs draw alike.
// (The bike's crew, its drop and its charge are the jet bike run's: here both its soldiers fight the robot within
// 20 of it, so the bike can seat neither; the drone's beam sweep is the wall-pen turrets run's; the ball's own
// flight and the lasers' passes are the shield-arm ball run's.)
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

namespace yardRoadRunTest {

// Refreshes: the level's load, then two a game frame, past the pad script's last line.
constexpr int c_frames = 10000;

// The copy's configuration: the player's god mode on.
tsDiscChange GodModeChange() {
  return {"configs/0_defs.tmd", "Bool \"False\" \"godModePlayer\" false \"\"",
          "Bool \"False\" \"godModePlayer\" true \"\""};
}

std::size_t Count(const std::vector<std::string>& lines, const std::string& head) {
  std::size_t count = 0;
  for (const std::string& line : lines) count += line.rfind(head, 0) == 0 ? 1 : 0;
  return count;
}

TEST(YardRoad, EveryPenIsAlertedAndEveryWallPenTypeFightsTheRobotAndTwoRunsDrawAlike) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/yard.pad");
  ASSERT_FALSE(script.empty());
  // Picture 2450 (refresh 2546), south of the box pen as the patrolling guerrilla rides the robot: the robot from
  // behind, grey, its blue target ring ahead, a black crate beyond, a box of the pen close at the left, the sky. Picture
  // 7134 (refresh 7230, as the shield-arm soldier's lasers fire), by the field pen's generator facing east: their
  // flash, white at its heart and pink about it, just below the target ring, against the sky and the far grass.
  // Picture 8860, by the far south-west pen, the robot come to a stop facing south: the jet bike, awake, hangs at
  // the top left on its thrusters' flames.
  const std::vector<ts::GamePicturePixel> pictures = {
      {"the robot from behind", 2450, 395, 340, 0x787878},
      {"the target ring", 2450, 318, 200, 0x40B0E8},
      {"a black crate beyond", 2450, 420, 230, 0x080810},
      {"a box of the pen at the left", 2450, 150, 400, 0x787878},
      {"the sky beyond", 2450, 600, 120, 0xB8D8F0},
      {"the lasers' flash", 7134, 315, 240, 0xF8F0F0},
      {"its glow", 7134, 300, 235, 0xE8D0D0},
      {"its glow below", 7134, 280, 250, 0xC0A8A0},
      {"its glow's rim", 7134, 265, 235, 0xC8B0B8},
      {"the jet bike", 8860, 60, 120, 0x787878},
      {"its tail", 8860, 30, 135, 0x787878},
      {"its thrusters' flame", 8860, 40, 165, 0xE0C070},
      {"the sky above it", 8860, 200, 60, 0xB8D8F0}};
  tsTempDataRoot runs[2];
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : runs) {
    folder.Write("run.pad", script);
    ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(), {ts::YardLevelChange(), GodModeChange()}), "");
    commands.push_back(ts::GameOnDiscCopyCommand(folder) + " --frames " + std::to_string(c_frames) +
                       " --frame-hash --pad-script run.pad" + ts::GameScreenshotArguments(pictures) + " 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  if (!outputs.empty()) ts::KeepYardRun(runs[0], outputs[0]);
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
  EXPECT_LT(ts::FindLine(lines, "gmCreatureSystem: 58 creatures from \"Levels/Yard/creature\""), lines.size())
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
      {"the patrolling guerrilla", "gmCreatureGuerrilla: 1901 alert at (",
       "gmCreatureGuerrilla: 1901 mode 0x20 -> 0x100020"},
      {"the stealthed guerrilla", "gmCreatureGuerrilla: 1900 alert at (",
       "gmCreatureGuerrilla: 1900 mode 0x20 -> 0x100020"},
      {"the artillery soldier", "gmCreatureArtilleryGuy: 2010 alert, goal ",
       "gmAction_ArtilleryGuyTurtle: 2010 shell closing, pose 5 playing forwards from 0.00, playback 1, shield on"},
      {"the sentry drone", "gmCreatureSentryDrone: 2020 alarmed (knows where the opponent is), flare yes",
       "gmActorSentryDrone: 2020 fires shot 1 at "},
      {"the jet bike", "gmCreatureJetBike: 1950 alert at (", "gmActorJetBike: 1950 at ("}};
  for (const Alert& alert : alerts) {
    const std::size_t at = ts::FindLine(lines, alert.line);
    ASSERT_LT(at, lines.size()) << alert.what << "\n" << outputs[0];
    // The drone goes back to its patrol once it has lost the robot, and is alarmed again when the robot comes
    // by; the others stay alert.
    if (std::string(alert.what) != "the sentry drone")
      EXPECT_EQ(ts::FindLine(lines, alert.line, at + 1), lines.size()) << alert.what << ": one alert line";
    EXPECT_LT(ts::FindLine(lines, alert.then, at), lines.size()) << alert.what;
  }
  // Their shots strike the robot: the turret's ("LaserTurret", type 36) and the drone's ("LaserSentryDrone", 37).
  EXPECT_LT(ts::FindLine(lines, "gmMorphonCreature: takes 6.00 (hit type 0x8, weapon type 36)"), lines.size());
  EXPECT_LT(ts::FindLine(lines, "gmMorphonCreature: takes 5.00 (hit type 0x8, weapon type 37)"), lines.size());
  // The road keeps clear of the companion pickups west of the centre.
  EXPECT_EQ(Count(lines, "gmPickupManager: companion "), 0u);
  // God mode: hits are taken and counted, but the energy is never left at nothing.
  EXPECT_GT(Count(lines, "gmMorphonCreature: takes "), 100u);
  for (const std::string& line : lines)
    EXPECT_EQ(line.find("gmMorphonCreature: takes ") == 0 && line.find("; health 0.00 of") != std::string::npos, false)
        << line;
  // The artillery soldier glides off on its hovercraft's curve (where it goes logged).
  EXPECT_LT(ts::FindLine(lines, "gmMoveHovercraft: 2010 glides from ("), lines.size());
  EXPECT_LT(ts::FindLine(lines, "gmMoveHovercraft: 2010 at ("), lines.size());
  // The sergeant, in melee with the robot from the north-west pen southwards, raises his block against its hits and
  // lowers it again.
  const std::size_t melee = ts::FindLine(lines, "gmCreatureSarge.goal 1750 melee ");
  ASSERT_LT(melee, lines.size());
  const std::size_t raised = ts::FindLine(lines, "gmActorSarge.block 1750 raised at (", melee);
  ASSERT_LT(raised, lines.size()) << "he raises his block in the duel";
  EXPECT_LT(ts::FindLine(lines, "gmActorSarge.block 1750 lowered at (", raised), lines.size());
  // The field pen's first drop ship lets its shield-arm soldier go, once, curled up as a ball: the ball bounces on
  // the field and rolls on along it, and the soldier, unwrapped, strikes the robot with his lasers
  // ("LaserShieldArm", weapon type 33) as the robot stands by the generator, but never from the ship, nor on his
  // way down. (The north-west pen's shield-arm soldier strikes the robot with the same lasers early on the road.)
  const std::size_t shipOut = ts::FindLine(lines, "gmCreatureGenerator: generator 1500 brings creature 1510");
  ASSERT_LT(shipOut, lines.size());
  EXPECT_EQ(Count(lines, "gmCreatureDropShip 1510: drops creature 1557 from slot "), 1u);
  const std::size_t letGo = ts::FindLine(lines, "gmShieldArmDropFromSky: 1557 let go as a ball at (", shipOut);
  ASSERT_LT(letGo, lines.size());
  EXPECT_LT(ts::FindLine(lines, "gmCreatureShieldArm: 1557 ball on at (", letGo), lines.size()) << "curled up";
  const std::size_t bounce = ts::FindLine(lines, "gmShieldArmDropFromSky: 1557 bounce 1 at (", letGo);
  const std::size_t landed = ts::FindLine(lines, "gmShieldArmDropFromSky: 1557 ends at (", letGo);
  ASSERT_LT(bounce, landed);
  ASSERT_LT(landed, lines.size());
  float bx = 0, by = 0, bz = 0, ex = 0, ey = 0, ez = 0;
  ASSERT_EQ(std::sscanf(lines[bounce].c_str(), "gmShieldArmDropFromSky: 1557 bounce 1 at (%f, %f, %f)", &bx, &by, &bz), 3);
  ASSERT_EQ(std::sscanf(lines[landed].c_str(), "gmShieldArmDropFromSky: 1557 ends at (%f, %f, %f)", &ex, &ey, &ez), 3);
  EXPECT_NEAR(bz, 0.0f, 0.3f) << lines[bounce];
  EXPECT_NEAR(ez, 0.0f, 0.3f) << lines[landed];
  EXPECT_GT(std::hypot(ex - bx, ey - by), 1.0f) << "it rolls on from its first bounce: " << lines[landed];
  const std::string struck = "gmMorphonCreature: takes 4.00 (hit type 0x8, weapon type 33)";
  for (std::size_t i = shipOut; i < landed; ++i) EXPECT_NE(lines[i].rfind(struck, 0), 0u) << "struck before the drop ended";
  std::size_t strikes = 0;
  for (std::size_t i = landed; i < lines.size(); ++i) strikes += lines[i].rfind(struck, 0) == 0 ? 1 : 0;
  EXPECT_GE(strikes, 10u);
  // Picture 7134 is refresh 7230: the lasers fire then.
  const std::size_t pictured = ts::FindLine(lines, "frame 7228 hash ");
  ASSERT_LT(pictured, lines.size());
  const std::size_t fired = ts::FindLine(lines, "gmWeaponBase2: LaserShieldArm Fire", pictured);
  ASSERT_LT(fired, lines.size());
  EXPECT_LT(fired, ts::FindLine(lines, "frame 7232 hash ", pictured)) << "the lasers fire as picture 7134 is taken";
  // The north-west pen's follower (1816) takes its place behind the squad's leader a few times as the squad is let
  // out and first flies about, then keeps it for the rest of the road (over 8000 refreshes) without starting its
  // formation flight again or leaving it to fight on its own.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "gmFlyFormation: 1816 keeps formation behind 1810") starts.push_back(i);
  ASSERT_GE(starts.size(), 1u);
  EXPECT_LE(starts.size(), 3u);
  const std::size_t settled = ts::FindLine(lines, "frame 2000 hash ");
  EXPECT_LT(starts.back(), settled) << "its last start comes early";
  EXPECT_EQ(ts::FindLine(lines, "gmCreatureJetSniper: 1816 mode combat", starts.back()), lines.size());
  // The box pen's guard, alerted as the robot passes, walks only to points within his marker's radius (12) of
  // his post at (-27, -21.5).
  int walks = 0;
  for (const std::string& line : lines) {
    float x = 0, y = 0, tx = 0, ty = 0, d = 0, px = 0, py = 0;
    int id = 0;
    if (std::sscanf(line.c_str(), "gmAIGoal_GuardPosition %d at %f %f walks to %f %f, %f from its post at %f %f", &id,
                    &x, &y, &tx, &ty, &d, &px, &py) != 8)
      continue;
    SCOPED_TRACE(line);
    EXPECT_EQ(id, 1610);
    EXPECT_EQ(px, -27.0f);
    EXPECT_EQ(py, -21.5f);
    EXPECT_LE(d, 12.0f);
    ++walks;
  }
  EXPECT_GE(walks, 2);
}

}  // namespace yardRoadRunTest
