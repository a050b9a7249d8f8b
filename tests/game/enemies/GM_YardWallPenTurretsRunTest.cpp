// The wall pen's turret, artillery soldier and sentry drone (2000-2032), played headless on a copy of the yard
// without its other pens and without the wall pen's guerrillas and jet bike (their records, models and pools),
// with the pen's pad script (tests/game/enemies/wall_pen_turrets.pad). The copy turns the warp gate to face
// south (-90 degrees), leaves the row of soldiers east of the centre out and cuts the artillery soldier's combat
// range to 45. The
// robot walks south towards the wall and stands. The run shows, on the debug output, the gunner seated in the
// turret and the turret's bursts hitting the robot; the artillery soldier on patrol, attacking, its mortar
// fired and landing, then curled up in its shell once the robot is within 50 of it; and the drone sweeping its
// beam, its patrol before its alarm and its retreat to cover after it (each flight coming to rest 4, within 15 %,
// above the ground), its alarm, its shots, its flare and its call that wakes its generator. Two runs draw alike. With
// ROBOTS_KEEP_RUN naming a folder the first run's output and pictures are kept there.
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

namespace yardWallPenTurretsRunTest {

constexpr int c_frames = 600;

TEST(YardWallPenTurrets, TheGunnerFiresTheTurretTheArtillerySoldierShellsTheRobotAndTheDroneSweepsThenCallsForHelp) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/wall_pen_turrets.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<ts::GamePicturePixel> pictures = {{"", 60, 0, 0, 0}, {"", 150, 0, 0, 0}, {"", 240, 0, 0, 0}, {"", 330, 0, 0, 0}, {"", 420, 0, 0, 0}, {"", 480, 0, 0, 0}};
  // The artillery soldier's combat range is cut to 45 on this copy: it shells the robot standing beyond it
  // (and curls up once the robot is within 50) instead of backing off.
  std::vector<tsDiscChange> changes = {
      ts::YardGateFacingChange(-90.0f),
      {"creature.tmd",
       "\t\tInteger \"False\" \"CombatRange\" 100 \"Range(0.000000,500.000000)\"\n\t\tInteger \"False\" "
       "\"CommunicationRange\" 50 \"Range(0.000000,500.000000)\"\n\t\tFloat \"False\" \"AwarenessRange\" 30",
       "\t\tInteger \"False\" \"CombatRange\" 45 \"Range(0.000000,500.000000)\"\n\t\tInteger \"False\" "
       "\"CommunicationRange\" 50 \"Range(0.000000,500.000000)\"\n\t\tFloat \"False\" \"AwarenessRange\" 30"}};
  changes = ts::JoinedChanges(
      changes, ts::YardCreaturesLeftOutChanges(ts::JoinedIds(
                   ts::JoinedIds({10, 11, 12, 20}, ts::YardWallPenGuerrillaIds()), ts::YardWallPenJetBikeIds())));
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, changes, ts::YardGuerrillaAndJetBikePoolsLeftOut, false, true);
  if (!outputs.empty()) ts::KeepYardRun(runs[0], outputs[0]);
  if (HasFatalFailure()) return;
  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  // The turret's driver sits in its seat from the turret's first resume; with its gunner seated the turret
  // turns on the robot and fires both guns in bursts, and its shots ("LaserTurret", type 36) hit the robot.
  const std::size_t seated = ts::FindLine(lines, "gmCreatureTurretManned: 2000 seats 2001");
  ASSERT_LT(seated, lines.size()) << outputs[0];
  const std::size_t burst = ts::FindLine(lines, "gmAIGoal_TurretAttack: 2000 fires at ", seated);
  ASSERT_LT(burst, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmWeaponBase2: LaserTurret Fire", seated), burst);
  EXPECT_LT(ts::FindLine(lines, "gmMorphonCreature: takes 6.00 (hit type 0x8, weapon type 36)", burst), lines.size());
  EXPECT_LT(ts::FindLine(lines, "gmAIGoal_TurretAttack: 2000 fires at ", burst + 1), lines.size()) << "a second burst";
  // The artillery soldier: on patrol, then attacking, its mortar fired and its shell landing, then curled up
  // in its shell once the robot is within 50 of it.
  const std::size_t artillery = ts::FindLine(lines, "gmCreatureArtilleryGuy: 2010 alert, goal 0");
  ASSERT_LT(artillery, lines.size()) << outputs[0];
  const std::size_t attacks = ts::FindLine(lines, "gmCreatureArtilleryGuy: 2010 goal 1", artillery);
  ASSERT_LT(attacks, lines.size()) << outputs[0];
  const std::size_t mortar = ts::FindLine(lines, "gmWeaponBase2: Mortar Fire", attacks);
  ASSERT_LT(mortar, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmArtilleryCollisionHandler: a Mortar shell detonates on contact at (", mortar), lines.size());
  EXPECT_LT(ts::FindLine(lines, "gmCreatureArtilleryGuy: 2010 goal 2", attacks), lines.size()) << "in its shell";
  // The drone, facing away, patrols first: its sweep (out, across in 4 s, back) grows its full beam before it has
  // seen the robot, and the alarm cuts that sweep short: the sweep's line, printed once its beam is back to
  // nothing, comes in the frame of the alarm. Alarmed once, it fires its first shot at once, its flare after its
  // call's animation, and its call wakes the generator, which brings its two soldiers; then it retreats, strafing
  // to cover and firing bursts ("LaserSentryDrone", type 37) that hit the robot.
  const std::size_t sweep = ts::FindLine(lines, "gmActorSentryDrone: 2020 sweeps its beam, search length up to 30.0, beam up to ");
  ASSERT_LT(sweep, lines.size()) << outputs[0];
  const std::size_t alarm = ts::FindLine(lines, "gmCreatureSentryDrone: 2020 alarmed (");
  ASSERT_LT(alarm, lines.size()) << outputs[0];
  EXPECT_TRUE(sweep < alarm || ts::FindLine(lines, "frame ", alarm) > sweep)
      << "its full beam before it is alarmed: lines " << sweep << " and " << alarm;
  EXPECT_NE(lines[alarm].find("flare yes"), std::string::npos) << lines[alarm];
  EXPECT_EQ(ts::FindLine(lines, "gmCreatureSentryDrone: 2020 alarmed (", alarm + 1), lines.size()) << "alarmed once";
  const std::size_t first = ts::FindLine(lines, "gmActorSentryDrone: 2020 fires shot 1 at ", alarm);
  ASSERT_LT(first, lines.size()) << outputs[0];
  const std::size_t flare = ts::FindLine(lines, "gmSignalFlareCommand: 2020 fires a flare at (", alarm);
  ASSERT_LT(flare, lines.size()) << outputs[0];
  const std::size_t call = ts::FindLine(lines, "gmCommand_TriggerLinkedCreatures: 2020 calls generator 2030", flare);
  ASSERT_LT(call, lines.size()) << outputs[0];
  EXPECT_LT(ts::FindLine(lines, "gmCreatureGenerator: generator 2030 brings creature 2031", flare), call);
  EXPECT_LT(ts::FindLine(lines, "gmCreatureGenerator: generator 2030 brings creature 2032", flare), call);
  // Where a ground-hugging flight of the drone's comes to rest, from `from` on: within the band 0.85 to 1.15 times
  // its 4 above the ground; its place in `x`, `y`.
  const auto restsHuggingTheGround = [&](std::size_t from, float& x, float& y) {
    const std::size_t rest = ts::FindLine(lines, "gmCommand_FlyToPositionStayingCloseToGround2: 2020 comes to rest at (", from);
    ASSERT_LT(rest, lines.size()) << outputs[0];
    float z = 0.0f, height = 0.0f;
    ASSERT_EQ(std::sscanf(lines[rest].c_str(),
                          "gmCommand_FlyToPositionStayingCloseToGround2: 2020 comes to rest at (%f, %f, %f), %f above", &x,
                          &y, &z, &height),
              4)
        << lines[rest];
    EXPECT_GE(height, 3.39f) << lines[rest];
    EXPECT_LE(height, 4.61f) << lines[rest];
  };
  // Before its alarm, its patrol: from its post (-6, -50) over its search area to a patrol point some 20 to the
  // west, hugging the ground.
  const std::size_t resumes = ts::FindLine(lines, "gmCreatureSystem: creature 2020 resumes at key ");
  ASSERT_LT(resumes, alarm) << outputs[0];
  float px = 0.0f, py = 0.0f;
  restsHuggingTheGround(resumes, px, py);
  if (HasFatalFailure()) return;
  EXPECT_LT(ts::FindLine(lines, "gmCommand_FlyToPositionStayingCloseToGround2: 2020 comes to rest at (", resumes), alarm);
  EXPECT_GT(std::hypot(px + 6.0f, py + 50.0f), 15.0f) << "flown from its post";
  // Its retreat: to a free cover point (the south-west pen's boxes), where it comes to rest hugging the ground.
  const std::size_t cover = ts::FindLine(lines, "gmAIGoal_SentryDroneRetreat: 2020 takes cover at (", call);
  ASSERT_LT(cover, lines.size()) << outputs[0];
  float cx = 0.0f, cy = 0.0f;
  restsHuggingTheGround(cover, cx, cy);
  if (HasFatalFailure()) return;
  EXPECT_LT(ts::FindLine(lines, "gmActorSentryDrone: 2020 fires shot 4 at ", call), lines.size());
  EXPECT_LT(ts::FindLine(lines, "gmMorphonCreature: takes 5.00 (hit type 0x8, weapon type 37)", call), lines.size());
}

}  // namespace yardWallPenTurretsRunTest
