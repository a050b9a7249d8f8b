// The EMP companion in the headless game: on a disc copy whose glide-pack pickup gives the EMP companion (bit 14)
// to slot 0, the robot walks over it with R1 held; the pulse sets off an EMP blast round the robot, and each
// soldier the blast reaches takes one record of hit type 0x100 from it (the EMP collision handler's debug line
// for each), none farther than the blast's end radius (40). Before the pickup R1 fires the blaster and blasts
// nothing.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include "tests/game/flow/executor/TS_CompanionFireScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace gameEMPBlastRunTest {

struct Hit {
  unsigned int creature;
  unsigned long long type;
  float distance;
};

// One EMP blast and the hits it made, in order.
struct Blast {
  std::string line;
  std::vector<Hit> hits;
};

// The run's output, the lines of the blaster's shots and the pickup before the first blast, and the blasts.
struct PulseRun {
  std::string output;
  std::vector<std::string> before;
  std::vector<Blast> blasts;
};

PulseRun PlayPulseScript() {
  PulseRun run;
  const std::filesystem::path disc = ts::BuiltDisc();
  EXPECT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  // The blaster's record (companion ordinal 1, bit 0), copied for the EMP companion (ordinal 15, bit 14) under a
  // free object id.
  const std::string metaGame = ts::SampleDataFile("MetaGame.tdb");
  const std::string blasterHead = "\t~Gizmite\n\t{\n\t\tObjectId:       10\n\t\tNotDefault 1\n";
  const std::size_t at = metaGame.find(blasterHead);
  const std::size_t end = metaGame.find("\t}\n", at);
  if (at == std::string::npos || end == std::string::npos) {
    ADD_FAILURE() << "no blaster record";
    return run;
  }
  std::string empRecord = metaGame.substr(at, end + 3 - at);
  empRecord.replace(0, blasterHead.size(), "\t~Gizmite\n\t{\n\t\tObjectId:       9002\n\t\tNotDefault 15\n");
  tsTempDataRoot root;
  EXPECT_EQ(tsCopyDiscWithChanges(
                disc, root.Folder(),
                {{"Levels/Sample/creature.tdb", "\t\tNotDefault -0.5 -2.2 0\n\t\tNotDefault 24\n\t\tNotDefault 1",
                  "\t\tNotDefault -0.5 -2.2 0\n\t\tNotDefault 14\n\t\tNotDefault 0"},
                 {"MetaGame.tdb", blasterHead, empRecord + blasterHead}}),
            "");
  root.Write("pulse.pad", tsCompanionFire::kScript);
  const std::string command = ts::GameOnDiscCopyCommand(root) + " --frames 260 --pad-script pulse.pad 2>&1";
  EXPECT_EQ(testsupport::RunCommand(command, run.output), 0) << run.output;
  std::istringstream lines(run.output);
  const std::string kHit = "gmEMPCollisionHandler: EMP (hit type 0x100) on creature ";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("gmEMPManager: blast at ", 0) == 0) {
      run.blasts.push_back({line, {}});
    } else if (line.rfind(kHit, 0) == 0) {
      Hit hit{};
      float x = 0, y = 0, z = 0;
      EXPECT_EQ(std::sscanf(line.c_str() + kHit.size(), "%u of type 0x%llx at %f %f %f, %f from the blast",
                            &hit.creature, &hit.type, &x, &y, &z, &hit.distance),
                6)
          << line;
      if (run.blasts.empty()) {
        ADD_FAILURE() << "a hit before any blast: " << line;
        continue;
      }
      run.blasts.back().hits.push_back(hit);
    } else if (run.blasts.empty() &&
               (line.rfind("gmPickupManager: ", 0) == 0 || line.rfind("gmWeaponBase2: MachineGun1 Fire", 0) == 0)) {
      run.before.push_back(line);
    }
  }
  return run;
}

TEST(GameEMPBlast, ThePulseGivesEachSoldierInReachOneEMPRecord) {
  const PulseRun run = PlayPulseScript();
  // The blaster's shot, then the pickup, and only then the blasts.
  EXPECT_EQ(run.before,
            (std::vector<std::string>{"gmWeaponBase2: MachineGun1 Fire", "gmPickupManager: companion 16384 to slot 0"}))
      << run.output;
  ASSERT_FALSE(run.blasts.empty()) << run.output;
  for (const Blast& blast : run.blasts) {
    SCOPED_TRACE(blast.line);
    EXPECT_EQ(blast.line.find("(no collision)"), std::string::npos);
    std::map<unsigned int, int> perCreature;
    for (const Hit& hit : blast.hits) {
      ++perCreature[hit.creature];
      EXPECT_NE(hit.type & 0xC00u, 0u) << "a light or grenade soldier, type 0x" << std::hex << hit.type;
      EXPECT_LE(hit.distance, 40.0f + 2.0f) << "within the end radius (and the soldier's own reach)";
    }
    for (const auto& [creature, count] : perCreature) EXPECT_EQ(count, 1) << "creature " << creature;
  }
  // The soldiers round the pickup: those of the first generators and squads stand within some 10 units of it.
  EXPECT_GE(run.blasts[0].hits.size(), 5u) << run.output;
}

}  // namespace gameEMPBlastRunTest
