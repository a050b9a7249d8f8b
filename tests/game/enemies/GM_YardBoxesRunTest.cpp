// The yard's box pen, played headless on a copy of the yard with its pens (ts::YardDiscCopy with withPens) and
// the pen's pad script (tests/game/enemies/boxes.pad). The copy turns the warp gate to face the pen (227
// degrees), leaves out the row of soldiers east of the centre (their light soldiers and grenade soldier wake as
// the robot arrives and follow it into the pen, firing), takes every companion pickup away so that R1 keeps the
// robot's own blaster ("MachineGun1"), and puts the riot-shield soldier (1600) on the robot's road, north-east of
// the boxes, where it meets the robot. The run shows, in order: the shield soldier standing beside the robot
// with his shield up; the robot's blaster and its sidekick's gun striking the shield until it shatters (its
// health regrows between shots); the pen's rifleman (1601, no shield) taking cover and reaching a cover point
// behind the boxes; the rifleman coming out to the robot and punching it, each strike a blow of 8 on the robot.
// Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace yardBoxesRunTest {

constexpr int c_frames = 2100;

// The index of the first line at or after `from` that starts with `head`; lines.size() when there is none.
std::size_t Find(const std::vector<std::string>& lines, const std::string& head, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(head, 0) == 0) return i;
  return lines.size();
}

TEST(YardBoxes, TheShieldBreaksUnderTheRobotsShotsTheRiflemanTakesCoverBehindTheBoxesAndPunchesTheRobot) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/boxes.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<ts::GamePicturePixel> pictures = {
      // Beside the robot, on its left, the shield soldier with his shield up, punching.
      {"the shield soldier's body beside the robot", 430, 150, 330, 0x787878},
      // His shield gone (shattered at 806), he has run from the robot's side: grass where he stood.
      {"grass where the shield soldier stood", 808, 150, 330, 0x508830},
      // The robot at the boxes: the box face between it and the rifleman at the cover point behind it.
      {"the box face hiding the rifleman", 1236, 300, 400, 0x685858},
      // The rifleman out of cover beside the robot, about to punch it.
      {"the rifleman beside the robot", 2040, 580, 400, 0xF0F0F0}};
  std::vector<tsDiscChange> changes = {ts::YardGateFacingChange(227.0f)};
  changes = ts::JoinedChanges(changes, ts::YardCreaturesLeftOutChanges({10, 11, 12, 20}));
  changes = ts::JoinedChanges(changes, ts::YardPickupsOnlyChanges({}));
  // The north-west pen's heavy soldiers, their model and pool left out: the yard as this pen's run knows it.
  changes = ts::JoinedChanges(changes, ts::YardHeavyPenLeftOutChanges());
  changes.push_back({"Levels/Yard/creature.tdb", "\t\tObjectId:       1600\n\t\tNotDefault -33 -28 0\n",
                     "\t\tObjectId:       1600\n\t\tNotDefault -19.5 -20.5 0\n"});
  // Two runs; the robot's hits slow the game's clock now and then, so the run draws a few more refreshes than
  // its frames: both draw the same ones.
  tsTempDataRoot runs[2];
  std::vector<std::string> commands, outputs;
  for (tsTempDataRoot& folder : runs) {
    ASSERT_EQ(ts::YardDiscCopy(folder, changes, true), "");
    ASSERT_EQ(ts::YardHeavyPoolLeftOut(folder), "");
    folder.Write("run.pad", script);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) + " --frames " + std::to_string(c_frames) +
                       " --frame-hash --pad-script run.pad" + ts::GameScreenshotArguments(pictures) + " 2>&1");
  }
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  ASSERT_EQ(statuses[1], 0) << outputs[1];
  std::vector<std::string> hashes[2];
  for (int run = 0; run < 2; ++run)
    for (const std::string& line : ts::OutputLines(outputs[run]))
      if (line.rfind("frame ", 0) == 0) hashes[run].push_back(line);
  EXPECT_GE(hashes[0].size(), static_cast<std::size_t>(c_frames));
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";
  ts::ExpectGamePicturePixels(runs[0], pictures);

  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  // The shield: struck by the robot's blaster first, then by its sidekick's gun, until it breaks.
  const std::size_t robotShot = Find(lines, "gmWeaponDirectCollisionHandler: MachineGun1 strikes the riot shield of 1600 for ");
  ASSERT_LT(robotShot, lines.size()) << outputs[0];
  const std::size_t broken = Find(lines, "gmActorMediumGrunt.shield 1600 breaks at (", robotShot);
  ASSERT_LT(broken, lines.size()) << outputs[0];
  float left = 100.0f;
  int strikes = 0;
  for (std::size_t i = robotShot; i < broken; ++i) {
    char weapon[32];
    float amount = 0, health = 0;
    if (std::sscanf(lines[i].c_str(),
                    "gmWeaponDirectCollisionHandler: %31s strikes the riot shield of 1600 for %f, shield health %f",
                    weapon, &amount, &health) != 3)
      continue;
    ++strikes;
    EXPECT_TRUE(std::string(weapon) == "MachineGun1" || std::string(weapon) == "MachineGun1S") << lines[i];
    EXPECT_LT(health, 20.0f) << "below the shield's full 20: " << lines[i];
    left = health;
  }
  EXPECT_GE(strikes, 3);
  EXPECT_EQ(left, 0.0f) << "the last strike spends it";
  EXPECT_EQ(Find(lines, "gmActorMediumGrunt.shield 1600 breaks at (", broken + 1), lines.size()) << "once";
  EXPECT_EQ(Find(lines, "gmActorMediumGrunt.shield 1601 "), lines.size()) << "the rifleman has none";

  // After the break the rifleman takes cover and reaches a cover point south of the boxes (y = -27.8), hidden
  // from the robot north of them.
  const std::size_t takes = Find(lines, "gmCreatureMediumGrunt.incover 1601 takes cover at (", broken);
  ASSERT_LT(takes, lines.size()) << outputs[0];
  std::size_t reached = lines.size();
  for (std::size_t i = takes; i < lines.size() && reached == lines.size(); ++i) {
    int state = 0;
    float x = 0, y = 0, px = 0, py = 0;
    if (std::sscanf(lines[i].c_str(), "gmCreatureMediumGrunt.cover 1601 %d at (%f, %f) point (%f, %f)", &state, &x, &y,
                    &px, &py) == 5 &&
        py == -27.8f && y < -25.0f && (x - px) * (x - px) + (y - py) * (y - py) < 2.25f)
      reached = i;
  }
  ASSERT_LT(reached, lines.size()) << outputs[0];

  // Then he punches the robot: each strike's blow takes 8 of its health (melee type 3, hit type 2).
  const std::size_t punch = Find(lines, "gmPunchCommand: 1601 strikes at ", reached);
  ASSERT_LT(punch, lines.size()) << outputs[0];
  float before = 0, after = 0;
  const std::size_t blow = Find(lines, "gmMorphonCreature: takes 8.00 (hit type 0x2, weapon type 3); health ", punch);
  ASSERT_EQ(blow, punch + 1) << outputs[0];
  ASSERT_EQ(std::sscanf(lines[blow].c_str(),
                        "gmMorphonCreature: takes 8.00 (hit type 0x2, weapon type 3); health %f of 100.00", &after),
            1);
  const std::size_t melee = Find(lines, "gmMeleeAreaDamageCollisionHandler: melee 3 blow 0 of 8.00 (hit type 2) on "
                                        "creature type 0x2, health ", blow);
  ASSERT_LT(melee, blow + 3) << outputs[0];
  ASSERT_EQ(std::sscanf(lines[melee].c_str(),
                        "gmMeleeAreaDamageCollisionHandler: melee 3 blow 0 of 8.00 (hit type 2) on creature type "
                        "0x2, health %f",
                        &before),
            1)
      << lines[melee];
  EXPECT_FLOAT_EQ(before - 8.0f, after);
}

}  // namespace yardBoxesRunTest
