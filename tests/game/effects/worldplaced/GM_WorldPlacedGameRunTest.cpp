// The sample level's placed effects seen in the game: turned north from the start, the view shows the three
// braziers' torches, the arc's bolt and its ribbon strand between its two posts, the discovery capsule open
// over the edge, the shield's dome between the robot and the arc and the sign's two orbs, each in its own
// palette of one texture; the sign's colour moves between frames a second apart; two runs draw alike.
// The view is of placed effects alone: the runs play a disc copy that spawns the player without the level's
// soldiers ("spawnCreatures" "PlayerOnly"), who would otherwise come at the robot, shoot and punch it, take its
// aim and stand in the view; there 20 frames of the stick turn the view to the level's north edge.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct NorthRun {
  std::string output;
  tlImage early;
  tlImage late;
};

// Two runs side by side, each on a disc copy of its own.
std::vector<NorthRun> RunNorthTwice() {
  const tsTempDataRoot roots[2];
  std::vector<std::string> commands;
  for (const tsTempDataRoot& root : roots) {
    EXPECT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), root.Folder(),
                                    {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
              "");
    commands.push_back(ts::GameOnDiscCopyCommand(root) +
                       " --frames 420 --frame-hash --pad-script '" ROBOTS_SOURCE_DIR
                       "/tests/game/effects/worldplaced/north-turn.pad' --game-screenshot 340 "
                       "--game-screenshot 400 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  std::vector<NorthRun> runs(2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(statuses[i], 0) << outputs[i];
    runs[i].output = outputs[i];
    EXPECT_TRUE(tlReadPng(roots[i].Folder() + "/game-screenshot-340.png", runs[i].early));
    EXPECT_TRUE(tlReadPng(roots[i].Folder() + "/game-screenshot-400.png", runs[i].late));
  }
  return runs;
}

TEST(WorldPlacedGameRun, TurnedNorthTheViewShowsTheTorchesTheArcTheOpenCapsuleAndTheShield) {
  const std::vector<NorthRun> runs = RunNorthTwice();
  const NorthRun& first = runs[0];
  EXPECT_NE(first.output.find("World-placed effects: 6 effects on 6 placement nodes, 8 instances\n"), std::string::npos)
      << "torch (one node under three braziers), sign, banner, arc, capsule and shield";
  const struct {
    const char* what;
    int x, y;
    std::uint32_t colour;
  } points[] = {
      {"the west torch's flame", 130, 282, 0xF08820},
      {"the middle torch's flame", 173, 282, 0xF08820},
      {"the east torch's flame", 216, 282, 0xF08820},
      {"the arc between its posts", 505, 262, 0xF8F8F8},
      {"the arc's middle", 520, 262, 0xF8F8F8},
      // Under the bolt the arc's ribbon strand, which its key drew from post to post, with sky between.
      {"the sky between the bolt and the ribbon", 520, 267, 0xB8D8F0},
      {"the sky between the bolt and the ribbon", 520, 268, 0xB8D8F0},
      {"the arc's ribbon", 510, 270, 0xF8F8F8},
      {"the arc's ribbon", 530, 269, 0xF8F8F8},
      {"the sky under the ribbon", 520, 276, 0xB8D8F0},
      {"a post", 495, 250, 0xC8C8B8},
      {"a shell piece moved out", 540, 195, 0x40A0F8},
      {"the top piece, high over the beam's foot", 590, 165, 0x40A0F8},
      {"the sky above the torches", 173, 230, 0xB8D8F0},
      // The dome's membrane, faint over the sky behind it (a line of each field), and the sky beside it.
      {"the shield's dome", 450, 250, 0xB0D8F8},
      {"the shield's dome", 450, 251, 0xB0D8F8},
      {"the shield's dome, high", 460, 230, 0xB0D8F8},
      {"the sky beside the dome", 491, 230, 0xB8D8F0},
      // Over the torches the sign's two multi-palette orbs, one model and one texture: palette 0 shows the
      // texture's red bands, palette 1 the same bands with the colour channels turned round, blue.
      {"the first orb's top band, palette 0", 155, 164, 0xF83030},
      {"the second orb's top band, palette 1", 198, 164, 0x3030F8},
      {"the first orb's dark band, palette 0", 155, 186, 0xC01818},
      {"the second orb's dark band, palette 1", 198, 186, 0x1818C0},
      {"the sky between the orbs", 176, 177, 0xB8D8F0},
  };
  for (const auto& p : points) EXPECT_EQ(first.late.At(p.x, p.y) & 0xFFFFFF, p.colour) << p.what;
  // The sign pulses from white towards its tint: a second earlier its squares were another colour.
  EXPECT_EQ(first.late.At(280, 230) & 0xFFFFFF, 0xF8B890u);
  EXPECT_EQ(first.early.At(280, 230) & 0xFFFFFF, 0xF88040u);

  const std::vector<std::string> hashes = tsFrameHashes(first.output);
  EXPECT_GE(hashes.size(), 420u);
  EXPECT_EQ(hashes, tsFrameHashes(runs[1].output));
}

}  // namespace
