// The robot's gun companions in the headless game: R1 (slot 0) pulses the assault blaster it starts with, whose
// weapon reports each shot; walking over a pickup puts the heavy assault blaster into slot 0 mid-level, and from
// then on R1 fires the heavy blaster's weapon (a pulse and its burst of three) and never the blaster's again.
// The disc copy places the heavy blaster where the glide pack lies and gives it the blaster's tuning record.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include "tests/game/flow/executor/TS_CompanionFireScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace gameCompanionWeaponRunTest {

// The lines about the robot's shots and pickups, in order. Left out: the sidekick's gun ("MachineGun1S"), which
// joins in at the soldiers the robot's weapon reaches, and the soldiers' own guns (the light soldier's "LaserLG",
// the medium soldier's "LaserMG"): the soldiers that see the robot on its way fire back at it.
std::vector<std::string> Events(const std::string& output) {
  std::vector<std::string> events;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line == "gmWeaponBase2: MachineGun1S Fire" || line == "gmWeaponBase2: LaserLG Fire" ||
        line == "gmWeaponBase2: LaserMG Fire")
      continue;
    if (line.rfind("gmWeaponBase2: ", 0) == 0 || line.rfind("gmPickupManager: ", 0) == 0) events.push_back(line);
  }
  return events;
}

// Plays the fire script on a copy of the disc with the heavy blaster at the glide pack's place; with
// `withoutWeapons` the copy's archive loses the weapon attribute database. The program's output, or "" when
// the run could not be made (the failure recorded).
std::string PlayFireScript(bool withoutWeapons) {
  const std::filesystem::path disc = ts::BuiltDisc();
  EXPECT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  // The blaster's record (companion ordinal 1), copied for the heavy blaster (ordinal 2) under a free id.
  const std::string metaGame = ts::SampleDataFile("MetaGame.tdb");
  const std::string blasterHead = "\t~Gizmite\n\t{\n\t\tObjectId:       10\n\t\tNotDefault 1\n";
  const std::size_t at = metaGame.find(blasterHead);
  const std::size_t end = metaGame.find("\t}\n", at);
  if (at == std::string::npos || end == std::string::npos) {
    ADD_FAILURE() << "no blaster record";
    return "";
  }
  std::string heavyRecord = metaGame.substr(at, end + 3 - at);
  heavyRecord.replace(0, blasterHead.size(), "\t~Gizmite\n\t{\n\t\tObjectId:       9001\n\t\tNotDefault 2\n");
  tsTempDataRoot root;
  const std::string copied = tsCopyDiscWithChanges(disc, root.Folder(),
                                                    {{"Levels/Sample/creature.tdb",
                                                      "\t\tNotDefault -0.5 -2.2 0\n\t\tNotDefault 24\n\t\tNotDefault 1",
                                                      "\t\tNotDefault -0.5 -2.2 0\n\t\tNotDefault 1\n\t\tNotDefault 0"},
                                                     {"MetaGame.tdb", blasterHead, heavyRecord + blasterHead}});
  EXPECT_EQ(copied, "");
  if (withoutWeapons) {
    const std::string remove = "zip -q -d '" + root.Folder() +
                               "/GMD/gmd.zip' WeaponAttribute.tdb WeaponAttribute.bdb >/dev/null 2>&1";
    EXPECT_EQ(std::system(remove.c_str()), 0);
  }
  root.Write("fire.pad", tsCompanionFire::kScript);
  const std::string command = "cd '" + root.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --data-root . --host-files --headless --pad-script fire.pad 2>&1";
  std::string output;
  EXPECT_EQ(testsupport::RunCommand(command, output), 0) << output;
  return output;
}

TEST(GameCompanionWeapon, R1FiresTheBlasterAndAfterThePickupOnlyTheHeavyBlaster) {
  const std::string output = PlayFireScript(false);
  const std::vector<std::string> events = Events(output);
  const std::string pickup = "gmPickupManager: companion 2 to slot 0";
  const auto taken = std::find(events.begin(), events.end(), pickup);
  ASSERT_NE(taken, events.end()) << output;
  const std::vector<std::string> before(events.begin(), taken);
  const std::vector<std::string> after(taken + 1, events.end());
  EXPECT_EQ(before, std::vector<std::string>{"gmWeaponBase2: MachineGun1 Fire"}) << "the tap: one pulse";
  ASSERT_FALSE(after.empty());
  for (const std::string& event : after) EXPECT_EQ(event, "gmWeaponBase2: MachineGun2 Fire");
  EXPECT_EQ(after.size() % 4, 0u) << "each pulse with its burst of three";
  EXPECT_GE(after.size(), 8u) << "held for two seconds";
}

TEST(GameCompanionWeapon, WithoutTheWeaponAttributeDatabaseNoManagerIsBuiltAndR1FiresNothing) {
  const std::string output = PlayFireScript(true);
  const std::vector<std::string> events = Events(output);
  EXPECT_EQ(events, std::vector<std::string>{"gmPickupManager: companion 2 to slot 0"}) << output;
}

}  // namespace gameCompanionWeaponRunTest
