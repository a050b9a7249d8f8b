// The weapon families in the headless game on the sample level: R1 fires the robot's assault blaster through
// its family, whose managed fire sound is in the mix from the first press on; the sidekick's blaster strikes
// the soldier it shoots at; the light soldiers fire the bolts of their own type at the robot, which they strike
// and hurt; the medium soldier, placed in the open, fires its own at the robot, and the bolts that miss mark the
// dirt they strike. Two runs strike alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WavSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace gameWeaponFamiliesRunTest {

// R1 tapped, then held for over two seconds.
constexpr const char* kFireScript = R"(0   0  -
10  0  R1
16  0  -
60  0  R1
200 0  -
)";

// The same with the trigger held to frame 320: long enough for the sidekick's shots to take all the light
// soldier's health (it dies at frame 316 or so: it moves about as it fights, and while it stands behind the metal
// face north-east of the crate the sidekick's shots strike that).
constexpr const char* kLongFireScript = R"(0   0  -
10  0  R1
16  0  -
60  0  R1
320 0  -
)";

struct Strike {
  std::string weapon, struck;
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

// The families' strike lines, in order.
std::vector<Strike> Strikes(const std::string& output) {
  std::vector<Strike> strikes;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    for (const char* prefix : {"gmMachineGunProjectile: ", "gmEnergyBlastProjectile: "}) {
      if (line.rfind(prefix, 0) != 0) continue;
      char weapon[32] = {};
      Strike s;
      const std::string rest = line.substr(std::string(prefix).size());
      const std::size_t at = rest.find(" at (");
      if (std::sscanf(rest.c_str(), "%31s strikes", weapon) != 1 || at == std::string::npos ||
          std::sscanf(rest.c_str() + at, " at (%f, %f, %f)", &s.x, &s.y, &s.z) != 3)
        continue;
      const std::size_t from = rest.find("strikes ") + 8;
      s.weapon = weapon;
      s.struck = rest.substr(from, at - from);
      strikes.push_back(s);
    }
  }
  return strikes;
}

int Count(const std::string& output, const std::string& line) {
  int n = 0;
  std::istringstream lines(output);
  for (std::string l; std::getline(lines, l);) n += l == line ? 1 : 0;
  return n;
}

TEST(GameWeaponFamilies, TheBlastersAndTheSoldiersBoltsFireThroughTheirFamiliesAndStrike) {
  // As built twice, and once with the blaster's fire sound on a tone that no library holds (silence).
  const std::string blasterEntry =
      "~Brisko_Gun\n\t{\n\t\tMinDist:        12\n\t\tVolume:         0.9\n\t\tMinPitchBend:   0.9\n"
      "\t\tMaxPitchBend:   1.1\n\t\tStem:           2\n\t\tParent:         \"None\"\n\t\t";
  const tsDiscChange asBuilt{"soundlst.txt", blasterEntry + "\"ImpactRock\"", blasterEntry + "\"ImpactRock\""};
  const tsDiscChange silentBlaster{"soundlst.txt", blasterEntry + "\"ImpactRock\"", blasterEntry + "\"NoSuchTone\""};
  const std::vector<tsDiscChange> changes[3] = {{asBuilt}, {asBuilt}, {silentBlaster}};
  tsTempDataRoot folders[3];
  std::vector<std::string> commands;
  for (int i = 0; i < 3; ++i) {
    folders[i].Write("fire.pad", kLongFireScript);
    ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folders[i].Folder(), changes[i]), "");
    commands.push_back(ts::GameOnDiscCopyCommand(folders[i]) +
                       " --frames 800 --pad-script fire.pad --audio-out fire.wav 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  const std::string& output = outputs[0];
  EXPECT_EQ(output.find("no loaded tone library has"), std::string::npos) << "every sound of the run is heard";
  EXPECT_NE(outputs[2].find("no loaded tone library has \"NoSuchTone\""), std::string::npos) << outputs[2];

  // The robot's blaster: the tap's shot and the held trigger's.
  EXPECT_GE(Count(output, "gmWeaponBase2: MachineGun1 Fire"), 5) << output;
  const std::vector<Strike> strikes = Strikes(output);
  // The sidekick's shots until the soldier they strike dies (then it turns on the next). The shot that takes
  // its last health starts its death, which it plays out before it counts as dead.
  const std::size_t death = output.find(" of type 0x400 struck, health 0.00");
  EXPECT_NE(death, std::string::npos) << "the light soldier's health runs out";
  EXPECT_NE(output.rfind("gmShadelingDeath: ", death), std::string::npos) << "the light soldier dies";
  const std::size_t beforeDeath = Strikes(output.substr(0, death)).size();
  // What each of the sidekick's shots that strike an object strikes: the next struck creature's line.
  std::vector<std::string> struckBySidekick;
  {
    std::istringstream lines(output.substr(0, output.find('\n', death)));
    bool waiting = false;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("gmMachineGunProjectile: MachineGun1S strikes an object", 0) == 0) waiting = true;
      if (waiting && line.rfind("gmWeaponDirectCollisionHandler: ", 0) == 0) {
        struckBySidekick.push_back(line.substr(0, line.find(", health")));
        waiting = false;
      }
    }
  }
  int sidekick = 0, sidekickOnTheSoldier = 0, bolts = 0, onTheRobot = 0;
  for (std::size_t i = 0; i < strikes.size(); ++i) {
    const Strike& s = strikes[i];
    SCOPED_TRACE(s.weapon + " strikes " + s.struck);
    if (s.weapon == "MachineGun1S" && i < beforeDeath) {
      // The sidekick's blaster strikes the light soldier from by the crates (5.6, 3.2), which moves about there as
      // it fights; while it stands behind the metal face north-east of the crate (turned west, at x 3.95), that.
      ++sidekick;
      if (s.struck == "an object") {
        ++sidekickOnTheSoldier;
        EXPECT_LT(std::hypot(s.x - 5.6f, s.y - 3.2f), 3.0f);
      } else {
        EXPECT_NEAR(s.x, 3.95f, 0.1f) << "the box's west face";
      }
    } else if (s.weapon == "LaserLG") {
      // The light soldiers' bolts, aimed at the robot standing at (-2, 1), strike it at its chest; those that the
      // aim error takes past it strike the level round it.
      ++bolts;
      if (s.struck != "an object") continue;
      EXPECT_NEAR(s.x, -2.0f, 0.6f);
      EXPECT_NEAR(s.y, 1.0f, 0.6f);
      EXPECT_GT(s.z, 0.8f);
      ++onTheRobot;
    }
  }
  EXPECT_GE(sidekickOnTheSoldier, 3) << output;
  EXPECT_EQ(struckBySidekick.size(), static_cast<std::size_t>(sidekickOnTheSoldier));
  for (const std::string& struck : struckBySidekick)
    EXPECT_EQ(struck, "gmWeaponDirectCollisionHandler: creature 7 of type 0x400 struck") << "the light soldier";
  EXPECT_GE(bolts, 10) << output;
  EXPECT_GE(onTheRobot, 5) << output;
  // Each bolt on the robot takes 4 of its health.
  std::istringstream lines(output);
  int hurt = 0;
  for (std::string line; std::getline(lines, line);)
    hurt += line.rfind("gmMorphonCreature: takes 4.00 (hit type 0x8, weapon type 28); health ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(hurt, onTheRobot) << output;
  // Every bolt fired strikes, but those still flying when the run ends.
  EXPECT_LE(Count(output, "gmWeaponBase2: LaserLG Fire"), bolts + 3);
  EXPECT_GE(Count(output, "gmWeaponBase2: LaserLG Fire"), bolts);

  // The same run strikes alike.
  const std::vector<Strike> again = Strikes(outputs[1]);
  ASSERT_EQ(again.size(), strikes.size());
  for (std::size_t i = 0; i < strikes.size(); ++i) {
    EXPECT_EQ(again[i].weapon, strikes[i].weapon);
    EXPECT_EQ(again[i].x, strikes[i].x);
    EXPECT_EQ(again[i].y, strikes[i].y);
  }

  // The blaster's managed fire sound: the mixes are alike until the tap, and differ from it on.
  const long start = tsGameStartRefresh(output);
  ASSERT_GE(start, 0) << output;
  const std::vector<std::int16_t> heard = ts::WavSamples(folders[0].Folder() + "/fire.wav");
  const std::vector<std::int16_t> silent = ts::WavSamples(folders[2].Folder() + "/fire.wav");
  ASSERT_FALSE(heard.empty());
  const std::size_t first = ts::FirstDifference(heard, silent);
  ASSERT_LT(first, std::min(heard.size(), silent.size())) << "the blaster is heard";
  // The pad frame a sample index (both channels) falls in: frame K is read before refresh start + 2K.
  const double firstFrame = (ts::RefreshOfSample(first) - static_cast<double>(start)) / 2.0;
  EXPECT_GE(firstFrame, 9.0) << "not before the tap";
  EXPECT_LT(firstFrame, 20.0) << "with the tap's shot, long before the trigger is held at 60";
}

// The medium soldier placed 8 south of the robot, with nothing between them: its bolts, fired at the robot,
// strike it at its chest and hurt it, and leave no mark on the dirt (between them it closes in to strike him
// hand to hand). The light soldiers fire too: every bolt that strikes the ground, of either family, marks the
// dirt there, where it struck, and no other.
TEST(GameWeaponFamilies, TheMediumSoldiersBoltsInTheOpenStrikeTheRobotAndOnlyMissesMarkTheDirt) {
  tsTempDataRoot folder;
  folder.Write("fire.pad", kFireScript);
  ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(),
                                  {{"Levels/Sample/creature.tdb", "\t\tObjectId:       80\n\t\tNotDefault 4 -7 0",
                                    "\t\tObjectId:       80\n\t\tNotDefault -2 -7 0"}}),
            "");
  std::string output;
  ASSERT_EQ(
      testsupport::RunCommand(ts::GameOnDiscCopyCommand(folder) + " --frames 700 --pad-script fire.pad 2>&1", output),
      0)
      << output;
  int onTheRobot = 0, misses = 0;
  for (const Strike& s : Strikes(output)) {
    if (s.weapon != "LaserMG" && s.weapon != "LaserLG") continue;
    if (s.struck == "the world") {
      ++misses;
      continue;
    }
    if (s.weapon != "LaserMG") continue;
    // The robot stands at (-2, 1); the soldier, coming closer, may have others in its line of fire (a light soldier
    // of the squad that walks to the robot takes its later bolts).
    if (std::fabs(s.x + 2.0f) > 1.0f || std::fabs(s.y - 1.0f) > 1.0f) continue;
    ++onTheRobot;
    EXPECT_GT(s.z, 0.8f) << "at its chest";
    EXPECT_LT(s.z, 2.0f) << "at its chest";
  }
  EXPECT_GE(onTheRobot, 1) << output;
  int marks = 0, hurt = 0;
  std::istringstream lines(output);
  const std::string kMark = "gmSurfaceImpactManager: ImpactMark_";
  bool marked = false;
  float markX = 0.0f, markY = 0.0f;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("frame ", 0) == 0) continue;
    if (marked) {
      // The bolt's own strike line follows its mark, at the same place.
      float x = 0.0f, y = 0.0f, z = 0.0f;
      const std::size_t at = line.find(" strikes the world at (");
      EXPECT_NE(at, std::string::npos) << line;
      if (at != std::string::npos && std::sscanf(line.c_str() + at, " strikes the world at (%f, %f, %f)", &x, &y, &z) == 3) {
        EXPECT_NEAR(x, markX, 0.1f) << line;
        EXPECT_NEAR(y, markY, 0.1f) << line;
      }
      marked = false;
    }
    if (line.rfind(kMark, 0) == 0) {
      ++marks;
      marked = std::sscanf(line.c_str(), "gmSurfaceImpactManager: ImpactMark_%*s mark at %f %f", &markX, &markY) == 2;
    }
    hurt += line.rfind("gmMorphonCreature: takes 5.00 (hit type 0x8, weapon type 29); health ", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(hurt, onTheRobot) << "each of the medium soldier's bolts on the robot takes 5 of its health";
  EXPECT_EQ(marks, misses) << "one mark a missing bolt";
  EXPECT_GE(misses, 5) << output;
}

}  // namespace gameWeaponFamiliesRunTest
