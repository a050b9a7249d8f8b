// The robot's melee in the headless game: on a disc copy where the soldier that walks round BoxC stands on the
// ground a step ahead of the robot where it arrives, R1 picks it as the melee target (the pick looks from the
// figure's own aim height, 1.2 in its 1.8-high body, so a soldier beside it lies within its cone) and the robot
// enters its melee state (7); its first blow switches the damage sphere on at the striking hand with the weapon
// system's first blow of melee type 0 (20), takes that damage off the soldier's health, and the robot returns
// to Idle when the melee animation ends. With the soldier in its usual place, the same button never enters the
// melee state. With the melee enhancer companion taken on the spot where the robot arrives, the blow's swing
// leaves its streak between the fist and the forearm.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace gameMeleeRunTest {

// R1 tapped once the level has settled, and again inside the first blow's combo window (frames 12 to 18 of
// the melee animation).
constexpr const char* kMeleeScript = R"(0   0  -
60  0  R1
62  0  -
75  0  R1
77  0  -
200 0  -
)";

// Soldier 50 (beyond BoxC on the sample disc) on the ground a step ahead of the robot's arrival at (-2, 1),
// where the robot faces +x.
const tsDiscChange kSoldierAhead{"Levels/Sample/creature.tdb", "\t\tObjectId:       50\n\t\tNotDefault 1.5 -7.5 0",
                                 "\t\tObjectId:       50\n\t\tNotDefault -1 1 0"};
// The sample's companion pickup (the glide pack beside BoxC) turned into the melee enhancer (bit 37), lying
// where the robot arrives, so that it carries it from the first frame.
const tsDiscChange kMeleeCompanion{"Levels/Sample/creature.tdb",
                                   "\t\tNotDefault -0.5 -2.2 0\n\t\tNotDefault 24\n\t\tNotDefault 1",
                                   "\t\tNotDefault -2 1 0\n\t\tNotDefault 37\n\t\tNotDefault 1"};
// The same soldier left where it stands (a copy needs some change to make).
const tsDiscChange kSoldierInPlace{kSoldierAhead.path, kSoldierAhead.from, kSoldierAhead.from};

std::vector<std::string> Lines(const std::string& output, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  return found;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// The melee script on two disc copies side by side (by default the soldier in its place and ahead of the
// robot), each run with `flags` more.
std::vector<std::string> PlayBoth(const std::vector<tsDiscChange> (&changes)[2] = {{kSoldierInPlace}, {kSoldierAhead}},
                                  tsTempDataRoot (*kept)[2] = nullptr, const std::string& flags = "") {
  tsTempDataRoot own[2];
  tsTempDataRoot(&folders)[2] = kept != nullptr ? *kept : own;
  std::vector<std::string> commands;
  for (int i = 0; i < 2; ++i) {
    folders[i].Write("melee.pad", kMeleeScript);
    EXPECT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folders[i].Folder(), changes[i]), "");
    commands.push_back(ts::GameOnDiscCopyCommand(folders[i]) + " --frames 400 --pad-script melee.pad " + flags +
                       " 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(statuses[i], 0) << outputs[i];
  return outputs;
}

TEST(GameMelee, R1BesideASoldierEntersTheMeleeStateAndItsComboEndsInIdle) {
  const std::vector<std::string> outputs = PlayBoth();
  const std::string kState = "gmMorphonActor: movement state ";
  const std::vector<std::string> alone = Lines(outputs[0], kState);
  for (const std::string& change : alone) EXPECT_EQ(change.find("-> 7"), std::string::npos) << change;
  const std::vector<std::string> beside = Lines(outputs[1], kState);
  ASSERT_TRUE(Contains(beside, "0 -> 7")) << outputs[1];
  EXPECT_TRUE(Contains(beside, "7 -> 0")) << "the combo ends in Idle";
  // The first blow's sphere: on the right hand, between the robot (-2, 1) and the soldier (-1, 1).
  const std::vector<std::string> spheres = Lines(outputs[1], "gmMorphonMeleeSphere: blow ");
  ASSERT_FALSE(spheres.empty()) << outputs[1];
  float x = 0.0f, y = 0.0f, z = 0.0f;
  ASSERT_EQ(std::sscanf(spheres[0].c_str(), "0 of 20.00 on at %f %f %f", &x, &y, &z), 3) << spheres[0];
  EXPECT_GT(x, -2.0f);
  EXPECT_LT(x, -1.0f);
  EXPECT_NEAR(y, 1.0f, 0.5f);
  EXPECT_GT(z, 0.5f);
  EXPECT_TRUE(Lines(outputs[0], "gmMorphonMeleeSphere: ").empty());
}

// The blow's damage reaches the soldier on the ground through its hit-location volumes, which the melee sphere (of the
// player's melee-weapon material) meets; the hard hit also sounds the soldier's hit and pain sounds, which the
// sample list must define for the game to go on.
TEST(GameMelee, TheComboTakesTheMeleeDamageOffTheSoldier) {
  const std::vector<std::string> outputs = PlayBoth();
  const std::vector<std::string> blows = Lines(outputs[1], "gmMeleeAreaDamageCollisionHandler: melee 0 blow ");
  ASSERT_FALSE(blows.empty()) << outputs[1];
  // The first blow: melee type 0's first damage (20), heavy, off the light soldier's health.
  float before = 0.0f, after = 0.0f;
  ASSERT_EQ(
      std::sscanf(blows[0].c_str(), "0 of 20.00 (hit type 4) on creature type 0x400, health %f -> %f", &before, &after),
      2)
      << blows[0];
  EXPECT_LT(after, before);
  // Away from the soldier the robot's blows strike nothing (the soldiers' own punches may swing meanwhile).
  EXPECT_TRUE(Lines(outputs[0], "gmMeleeAreaDamageCollisionHandler: melee 0 ").empty());
}

// The swing seen: with the melee enhancer the first blow's strip runs from the fist back along the forearm, a
// pale streak over the shaded box behind the fist as the blow starts and a grey one over the sunlit ground as it
// lands; without the companion the same pixels show the box and the ground.
TEST(GameMelee, WithTheMeleeEnhancerTheBlowsSwingLeavesAStreakBehindTheFist) {
  tsTempDataRoot folders[2];
  const std::vector<tsDiscChange> changes[2] = {{kSoldierAhead}, {kSoldierAhead, kMeleeCompanion}};
  const std::vector<std::string> outputs = PlayBoth(changes, &folders, "--game-screenshot 134 --game-screenshot 138");
  EXPECT_TRUE(Lines(outputs[0], "gmPickupManager: ").empty());
  EXPECT_EQ(Lines(outputs[1], "gmPickupManager: "), std::vector<std::string>{"companion 137438953472 to slot 1"});
  for (const std::string& output : outputs)
    EXPECT_TRUE(Contains(Lines(output, "gmMorphonActor: movement state "), "0 -> 7")) << output;
  struct Pixel {
    int shot, x, y;
    std::uint32_t without, with;
  };
  for (const Pixel& p : {Pixel{134, 449, 336, 0xB0A8A8, 0xE0E0E0}, Pixel{138, 452, 320, 0xF8F0E8, 0xD0C8C0}}) {
    for (int run = 0; run < 2; ++run) {
      tlImage picture;
      ASSERT_TRUE(tlReadPng(folders[run].Folder() + "/game-screenshot-" + std::to_string(p.shot) + ".png", picture));
      const std::uint32_t colour = picture.At(p.x, p.y) & 0xFFFFFF;
      EXPECT_EQ(colour, run == 0 ? p.without : p.with)
          << p.shot << " " << p.x << "," << p.y << (run == 0 ? " without" : " with") << ": 0x" << std::hex << colour;
    }
  }
}

}  // namespace gameMeleeRunTest
