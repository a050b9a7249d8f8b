// The robot aiming at a soldier in the headless game: on a copy of the sample disc one light soldier (31)
// stands in the robot's first line of aim, its head where the aim from the camera's pivot runs level at the
// start. The aim meets the soldier's head among its hit locations: the player's current target becomes that
// soldier, whose knowledge model answers that it is targeted (the host's target line), the reticle turns
// from its slot colour to the targeted red, and R1's shot writes the attack into the soldier's knowledge
// (its "attacked" line). Without the soldier there, nothing is targeted and the ring keeps its colour.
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

namespace gameAimRun {

// The slot colour of the first weapon's ring and the targeted colour (0.96, 0.2, 0.2), as the 16-bit frame keeps
// them.
constexpr std::uint32_t kPrimary = 0x40B0E8;
constexpr std::uint32_t kTargeted = 0xF03030;
// R1 pressed at frame 40 and let go.
constexpr const char* kFirePad = "0 0 -\n40 0 R1\n44 0 -\n";

struct AimRun {
  std::string output;
  std::vector<std::string> targets;  // the host's target lines
  std::vector<std::string> attacks;  // the knowledge models' attack lines
  std::vector<std::string> knowledge;  // the knowledge models' answers that they are targeted
  tlImage picture;
};

AimRun Play(bool soldierInLine) {
  AimRun run;
  tsTempDataRoot folder;
  // Soldier 31 from the ramp to 5.4 ahead of the robot's start, on its first line of aim; else the built disc.
  std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --no-intro --headless";
  if (soldierInLine) {
    EXPECT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(),
                                    {{"Levels/Sample/creature.tdb", "NotDefault 5.6 3.2 0.3", "NotDefault 4 0.77 0"}}),
              "");
    command = ts::GameOnDiscCopyCommand(folder);
  }
  folder.Write("fire.pad", kFirePad);
  command += " --frames 500 --pad-script fire.pad --game-screenshot 120 2>&1";
  EXPECT_EQ(testsupport::RunCommand(command, run.output), 0) << run.output.substr(0, 3000);
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("gmMorphonActorStateHost: target", 0) == 0) run.targets.push_back(line);
    if (line.rfind("gmKnowledgeModel.attacked", 0) == 0) run.attacks.push_back(line);
    if (line.rfind("gmKnowledgeModel.targetted", 0) == 0) run.knowledge.push_back(line);
  }
  EXPECT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-120.png", run.picture)) << command << "\n" << run.output.substr(0, 2000);
  return run;
}

// The ring's pixels of a colour, counted round the reticle's centre (318, 212).
int RingPixels(const tlImage& picture, std::uint32_t colour) {
  int count = 0;
  for (int y = 192; y <= 232; ++y)
    for (int x = 298; x <= 338; ++x)
      if ((picture.At(x, y) & 0xFFFFFF) == colour) ++count;
  return count;
}

}  // namespace gameAimRun

TEST(GameAimRun, AimingAtASoldierTargetsItTurnsTheReticleAndTheShotReachesItsKnowledge) {
  using namespace gameAimRun;
  const AimRun aimed = Play(true);
  ASSERT_FALSE(aimed.targets.empty()) << aimed.output.substr(0, 3000);
  EXPECT_EQ(aimed.targets.front(), "gmMorphonActorStateHost: target 31 at 4.00 0.77 0.00, targeted");
  ASSERT_FALSE(aimed.knowledge.empty());
  EXPECT_EQ(aimed.knowledge.front(), "gmKnowledgeModel.targetted 31 1") << "the soldier's own model knows";
  ASSERT_FALSE(aimed.attacks.empty()) << "the shot is recorded in the soldier's knowledge";
  int id = 0, kind = 0;
  float time = 0.0f;
  ASSERT_EQ(std::sscanf(aimed.attacks.front().c_str(), "gmKnowledgeModel.attacked %d %d at %f", &id, &kind, &time), 3)
      << aimed.attacks.front();
  EXPECT_EQ(id, 31);
  EXPECT_GT(time, 0.0f);
  ASSERT_EQ(aimed.picture.width, 640);
  EXPECT_GT(RingPixels(aimed.picture, kTargeted), 20) << "the ring in the targeted colour";
  EXPECT_EQ(RingPixels(aimed.picture, kPrimary), 0);

  const AimRun clear = Play(false);
  EXPECT_TRUE(clear.targets.empty()) << clear.targets.front();
  EXPECT_TRUE(clear.attacks.empty()) << clear.attacks.front();
  EXPECT_GT(RingPixels(clear.picture, kPrimary), 20) << "the ring in the slot colour";
  EXPECT_EQ(RingPixels(clear.picture, kTargeted), 0);
}
