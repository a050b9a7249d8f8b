// The wall pen's turret, artillery soldier and sentry drone (tests/game/enemies/wall_pen_turrets.tdb), played
// headless on a copy of the yard without its pens, with the block put in before the pickups' records (its
// dictionary entries, and those of the medium soldier and the generator that the pens' block held, before the
// warp gate's; the three figures and pools in the level's animation list) and the pen's pad script
// (tests/game/enemies/wall_pen_turrets.pad). The copy turns the warp gate to face south (-90 degrees) and
// leaves the row of soldiers east of the centre out. The robot walks south towards the wall and stands. The
// run shows each type's first alert on the debug output: the artillery soldier's (on patrol, then attacking,
// then curled up in its shell once the robot is within 50 of it) and the drone's alarm, which calls for help
// (its flare). Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace yardWallPenTurretsRunTest {

constexpr int c_frames = 300;

std::size_t Find(const std::vector<std::string>& lines, const std::string& head, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(head, 0) == 0) return i;
  return lines.size();
}

// The block's two parts put into the yard's creature file, and the three types' figures and pools into its
// animation list (both of its sections).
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
  std::vector<tsDiscChange> changes = {{file, gate, kept + entries + gate}, {file, pickup, records + pickup}};
  for (int section = 0; section < 2; ++section) {
    changes.push_back({"Levels/Yard/AnimConfig.txt", "\t\t\tSpiderTank.zip\n\t\t\tWalker.zip\n",
                       "\t\t\tSpiderTank.zip\n\t\t\tArtilleryGuy.zip\n\t\t\tSentryDrone.zip\n\t\t\tTurret.zip\n\t\t\tWalker.zip\n"});
    changes.push_back({"Levels/Yard/AnimConfig.txt", "\t\t\tgmActorSpiderTank\n\t\t}\n",
                       "\t\t\tgmActorSpiderTank\n\t\t\tgmActorArtilleryGuy\n\t\t\tgmActorSentryDrone\n\t\t\tgmActorTurretManned\n\t\t}\n"});
  }
  return changes;
}

TEST(YardWallPenTurrets, TheArtillerySoldierAndTheDroneAreAlertedByTheRobotWalkingSouth) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/wall_pen_turrets.pad");
  const std::string block = ts::CheckoutFile("tests/game/enemies/wall_pen_turrets.tdb");
  ASSERT_FALSE(script.empty());
  ASSERT_FALSE(block.empty());
  const std::vector<ts::GamePicturePixel> pictures = {};
  std::vector<tsDiscChange> changes = {ts::YardGateFacingChange(-90.0f)};
  changes = ts::JoinedChanges(changes, ts::YardCreaturesLeftOutChanges({10, 11, 12, 20}));
  changes = ts::JoinedChanges(changes, WallPenChanges(block));
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, changes, nullptr, false);
  if (HasFatalFailure()) return;
  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  const std::size_t artillery = Find(lines, "gmCreatureArtilleryGuy: 2010 alert, goal 0");
  ASSERT_LT(artillery, lines.size()) << outputs[0];
  const std::size_t attacks = Find(lines, "gmCreatureArtilleryGuy: 2010 goal 1", artillery);
  ASSERT_LT(attacks, lines.size()) << outputs[0];
  EXPECT_LT(Find(lines, "gmCreatureArtilleryGuy: 2010 goal 2", attacks), lines.size()) << "in its shell";
  const std::size_t alarm = Find(lines, "gmCreatureSentryDrone: 2020 alarmed (");
  ASSERT_LT(alarm, lines.size()) << outputs[0];
  EXPECT_NE(lines[alarm].find("flare yes"), std::string::npos) << lines[alarm];
  EXPECT_EQ(Find(lines, "gmCreatureSentryDrone: 2020 alarmed (", alarm + 1), lines.size()) << "alarmed once";
}

}  // namespace yardWallPenTurretsRunTest
