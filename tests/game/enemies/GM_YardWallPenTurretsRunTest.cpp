// The wall pen's turret, artillery soldier and sentry drone (tests/game/enemies/wall_pen_turrets.tdb), played
// headless on a copy of the yard without its pens, with the block put in before the pickups' records (its
// dictionary entries, and those of the medium soldier and the generator that the pens' block held, before the
// warp gate's; the three types' models and pools in both blocks of the level's animation data, whose text
// form the copy's game reads) and the pen's pad script (tests/game/enemies/wall_pen_turrets.pad). The copy
// turns the warp gate to face south (-90 degrees) and leaves the row of soldiers east of the centre out. The
// robot walks south towards the wall and stands. The run shows, on the debug output, the gunner seated in the
// turret and the turret's bursts hitting the robot; the artillery soldier on patrol, attacking, its mortar
// fired and landing, then curled up in its shell once the robot is within 50 of it; and the drone sweeping its
// beam, its alarm, its shots, its flare and its call that wakes its generator. Two runs draw alike. With
// ROBOTS_KEEP_RUN naming a folder the first run's output and pictures are kept there.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <utility>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace yardWallPenTurretsRunTest {

constexpr int c_frames = 600;

// With ROBOTS_KEEP_RUN naming a folder, the first run's output and pictures are copied there to be looked at.
void KeepRun(const tsTempDataRoot& run, const std::string& output) {
  const char* keep = std::getenv("ROBOTS_KEEP_RUN");
  if (keep == nullptr || *keep == '\0') return;
  std::filesystem::create_directories(keep);
  std::ofstream(std::filesystem::path(keep) / "output.txt") << output;
  for (const auto& entry : std::filesystem::directory_iterator(run.Folder()))
    if (entry.path().extension() == ".png")
      std::filesystem::copy_file(entry.path(), std::filesystem::path(keep) / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
}

std::size_t Find(const std::vector<std::string>& lines, const std::string& head, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(head, 0) == 0) return i;
  return lines.size();
}

// The block's two parts put into the yard's creature file.
std::vector<tsDiscChange> WallPenChanges(const std::string& block) {
  const std::string file = "Levels/Yard/creature.tdb";
  const std::size_t split = block.find("// records\n");
  const std::size_t firstEntry = block.find("\t~");
  if (split == std::string::npos || firstEntry == std::string::npos) return {{file, "(the wall pen's block)", ""}};
  const std::string entries = block.substr(firstEntry, split - firstEntry);
  const std::string records = block.substr(split + 11);
  const std::string gate = "\t~CreatureWarpGate\n\t{\n\t\t\"Position\"";
  const std::string pickup = "\t~GizmitePickup\n\t{\n\t\tObjectId:       30\n";
  // The copy leaves the pens out, and with them the dictionary entries of the medium soldier and the generator
  // that the shipped yard gives the block.
  const std::string kept = "\t~CreatureMediumGrunt\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n"
                           "\t\t\"HasShield\"\n\t}\n\t~CreatureGenerator\n\t{\n\t\t\"Position\"\n"
                           "\t\t\"ActivationProximity\"\n\t\t\"ProximityType\"\n\t\t\"ActivationZ\"\n\t\t\"Type\"\n"
                           "\t\t\"Links\"\n\t}\n";
  return {{file, gate, kept + entries + gate}, {file, pickup, records + pickup}};
}

// The three types' models and actor pools into both blocks of the copy's animation data (its text form, whose
// binary form leaves the archive so that the game reads the text); "" when done.
std::string TurretPoolsAdded(const tsTempDataRoot& folder) {
  const std::string archive = folder.Folder() + "/GMD/gmd.zip";
  const std::string member = "Levels/Yard/AnimConfig.gtxt";
  const std::string stage = folder.Folder() + "/turrets";
  std::filesystem::create_directories(stage + "/Levels/Yard");
  if (std::system(("unzip -p '" + archive + "' '" + member + "' > '" + stage + "/" + member + "'").c_str()) != 0)
    return "no " + member;
  std::string text;
  {
    std::ifstream in(stage + "/" + member, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  int added = 0;
  const std::pair<std::string, std::string> insertions[] = {
      {"\t\t\tSpiderTank.zip\n", "\t\t\tArtilleryGuy.zip\n\t\t\tSentryDrone.zip\n\t\t\tTurret.zip\n"},
      {"\t\t\tgmActorSpiderTank\n", "\t\t\tgmActorArtilleryGuy\n\t\t\tgmActorSentryDrone\n\t\t\tgmActorTurretManned\n"}};
  for (const auto& [after, lines] : insertions) {
    for (std::size_t at = text.find(after); at != std::string::npos; at = text.find(after, at + after.size() + lines.size())) {
      text.insert(at + after.size(), lines);
      ++added;
    }
  }
  if (added != 4) return member + ": " + std::to_string(added) + " insertions, not 4";
  std::ofstream(stage + "/" + member, std::ios::binary) << text;
  if (std::system(("cd '" + stage + "' && zip -q '" + archive + "' '" + member + "'").c_str()) != 0)
    return "cannot add " + member;
  std::system(("zip -q -d '" + archive + "' Levels/Yard/AnimConfig.gbin >/dev/null 2>&1").c_str());
  return "";
}

TEST(YardWallPenTurrets, TheGunnerFiresTheTurretTheArtillerySoldierShellsTheRobotAndTheDroneSweepsThenCallsForHelp) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/wall_pen_turrets.pad");
  const std::string block = ts::CheckoutFile("tests/game/enemies/wall_pen_turrets.tdb");
  ASSERT_FALSE(script.empty());
  ASSERT_FALSE(block.empty());
  const std::vector<ts::GamePicturePixel> pictures = {{"", 60, 0, 0, 0}, {"", 150, 0, 0, 0}, {"", 240, 0, 0, 0}, {"", 330, 0, 0, 0}, {"", 420, 0, 0, 0}, {"", 480, 0, 0, 0}};
  std::vector<tsDiscChange> changes = {ts::YardGateFacingChange(-90.0f)};
  changes = ts::JoinedChanges(changes, ts::YardCreaturesLeftOutChanges({10, 11, 12, 20}));
  changes = ts::JoinedChanges(changes, WallPenChanges(block));
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, changes, TurretPoolsAdded, false);
  if (!outputs.empty()) KeepRun(runs[0], outputs[0]);
  if (HasFatalFailure()) return;
  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  // The turret's driver sits in its seat from the turret's first resume; with its gunner seated the turret
  // turns on the robot and fires both guns in bursts, and its shots ("LaserTurret", type 36) hit the robot.
  const std::size_t seated = Find(lines, "gmCreatureTurretManned: 2000 seats 2001");
  ASSERT_LT(seated, lines.size()) << outputs[0];
  const std::size_t burst = Find(lines, "gmAIGoal_TurretAttack: 2000 fires at ", seated);
  ASSERT_LT(burst, lines.size()) << outputs[0];
  EXPECT_LT(Find(lines, "gmWeaponBase2: LaserTurret Fire", seated), burst);
  EXPECT_LT(Find(lines, "gmMorphonCreature: takes 6.00 (hit type 0x8, weapon type 36)", burst), lines.size());
  EXPECT_LT(Find(lines, "gmAIGoal_TurretAttack: 2000 fires at ", burst + 1), lines.size()) << "a second burst";
  // The artillery soldier: on patrol, then attacking, its mortar fired and its shell landing, then curled up
  // in its shell once the robot is within 50 of it.
  const std::size_t artillery = Find(lines, "gmCreatureArtilleryGuy: 2010 alert, goal 0");
  ASSERT_LT(artillery, lines.size()) << outputs[0];
  const std::size_t attacks = Find(lines, "gmCreatureArtilleryGuy: 2010 goal 1", artillery);
  ASSERT_LT(attacks, lines.size()) << outputs[0];
  const std::size_t mortar = Find(lines, "gmWeaponBase2: Mortar Fire", attacks);
  ASSERT_LT(mortar, lines.size()) << outputs[0];
  EXPECT_LT(Find(lines, "gmArtilleryCollisionHandler: a Mortar shell detonates on contact at (", mortar), lines.size());
  EXPECT_LT(Find(lines, "gmCreatureArtilleryGuy: 2010 goal 2", attacks), lines.size()) << "in its shell";
  // The drone, facing away, patrols first: it sweeps its full beam before it has seen the robot. Alarmed
  // once, it fires its first shot at once, its flare after its call's animation, and its call wakes the
  // generator, which brings its two soldiers; then it strafes round the robot firing bursts
  // ("LaserSentryDrone", type 37) that hit it.
  const std::size_t sweep = Find(lines, "gmActorSentryDrone: 2020 sweeps its beam, search length up to 30.0, beam up to ");
  ASSERT_LT(sweep, lines.size()) << outputs[0];
  const std::size_t alarm = Find(lines, "gmCreatureSentryDrone: 2020 alarmed (");
  ASSERT_LT(alarm, lines.size()) << outputs[0];
  EXPECT_LT(sweep, alarm) << "it sweeps before it is alarmed";
  EXPECT_NE(lines[alarm].find("flare yes"), std::string::npos) << lines[alarm];
  EXPECT_EQ(Find(lines, "gmCreatureSentryDrone: 2020 alarmed (", alarm + 1), lines.size()) << "alarmed once";
  const std::size_t first = Find(lines, "gmActorSentryDrone: 2020 fires shot 1 at ", alarm);
  ASSERT_LT(first, lines.size()) << outputs[0];
  const std::size_t flare = Find(lines, "gmSignalFlareCommand: 2020 fires a flare at (", alarm);
  ASSERT_LT(flare, lines.size()) << outputs[0];
  const std::size_t call = Find(lines, "gmCommand_TriggerLinkedCreatures: 2020 calls generator 2030", flare);
  ASSERT_LT(call, lines.size()) << outputs[0];
  EXPECT_LT(Find(lines, "gmCreatureGenerator: generator 2030 brings creature 2031", flare), call);
  EXPECT_LT(Find(lines, "gmCreatureGenerator: generator 2030 brings creature 2032", flare), call);
  EXPECT_LT(Find(lines, "gmAIGoal_SentryDroneRetreat: 2020 strafes to (", call), lines.size());
  EXPECT_LT(Find(lines, "gmActorSentryDrone: 2020 fires shot 4 at ", call), lines.size());
  EXPECT_LT(Find(lines, "gmMorphonCreature: takes 5.00 (hit type 0x8, weapon type 37)", call), lines.size());
}

}  // namespace yardWallPenTurretsRunTest
