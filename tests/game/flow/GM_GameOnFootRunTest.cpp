// The player's robot on foot in the headless game: the left stick walks it, pushed all the way it runs, L1
// jumps it and it lands running, slows to a walk and stands; on the spot it jumps and lands standing. The
// view follows it up: at the top of the jump the ground has dropped out of the picture where it stood. The
// disc's recorded input ("InputData_0.bcd", attract mode "Playback") walks the same road.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gameOnFootRunTest {

// Right (most of the way, then all the way), jump while running and let go, then jump on the spot.
constexpr const char* kFootScript = R"(0    0  -
20   0  -   128 128 243 128
40   0  -   128 128 255 128
60   0  L1  128 128 255 128
62   0  -   128 128 128 128
150  0  L1  128 128 128 128
152  0  -
200  0  -
)";

// Idle, Walk, Run, Jump, Fall, Run, Walk, Idle; Jump, Fall, Idle.
const std::vector<std::string> kRoad = {"0 -> 1", "1 -> 2", "2 -> 3", "3 -> 5", "5 -> 2",
                                        "2 -> 1", "1 -> 0", "0 -> 3", "3 -> 5", "5 -> 0"};

std::vector<std::string> States(const std::string& output) {
  std::vector<std::string> states;
  std::istringstream lines(output);
  const std::string prefix = "gmMorphonActor: movement state ";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0) states.push_back(line.substr(prefix.size()));
  }
  return states;
}

// The sky's horizon colour and the ground as the Sun lights it.
constexpr std::uint32_t kSky = 0xB8D8F0;
constexpr std::uint32_t kGround = 0xF8E8D8;

TEST(GameOnFoot, TheStickWalksRunsAndJumpsTheRobotAndTheViewRisesWithIt) {
  tsTempDataRoot folder;
  folder.Write("foot.pad", kFootScript);
  auto run = [&folder](const std::string& flags) {
    const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                                "' --no-intro --headless --pad-script foot.pad --frame-hash " + flags + " 2>&1";
    std::string output;
    EXPECT_EQ(testsupport::RunCommand(command, output), 0) << output;
    return output;
  };
  // Standing before the jump on the spot, at its top (game frame 165), landed again.
  const std::string first = run("--game-screenshot 280 --game-screenshot 330 --game-screenshot 380");
  EXPECT_EQ(States(first), kRoad);
  struct Shot {
    int refresh;
    std::uint32_t colour;
    const char* where;
  };
  for (const Shot& shot : {Shot{280, kGround, "standing"}, Shot{330, kSky, "at the top of the jump"},
                           Shot{380, kGround, "landed where it stood"}}) {
    SCOPED_TRACE(shot.where);
    tlImage picture;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(shot.refresh) + ".png", picture));
    // Left of where the sidekick stands beside the robot once it has landed.
    for (const auto& [x, y] : {std::pair{190, 340}, std::pair{200, 360}, std::pair{280, 300}}) {
      EXPECT_EQ(picture.At(x, y) & 0xFFFFFF, shot.colour) << x << "," << y << ": 0x" << std::hex
                                                          << (picture.At(x, y) & 0xFFFFFF);
    }
  }
  const std::vector<std::string> hashes = tsFrameHashes(first);
  ASSERT_GT(hashes.size(), 400u);
  EXPECT_EQ(tsFrameHashes(run("")), hashes) << "a second run shows the same pictures";
}

TEST(GameOnFoot, TheDiscsRecordedInputWalksTheSameRoadInAttractMode) {
  const std::filesystem::path disc = std::filesystem::path(ROBOTS_GAME_PROGRAM).parent_path().parent_path() / "disc";
  ASSERT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  tsTempDataRoot root;
  ASSERT_EQ(tsCopyDiscWithChanges(disc, root.Folder(),
                                  {{"configs/0_defs.tmd", "\"attractMode\" \"Off\"", "\"attractMode\" \"Playback\""}}),
            "");
  // A pad in port 0 that nobody touches: playback reads the file, not the pad.
  root.Write("idle.pad", "0 0 -\n230 0 -\n");
  const tsGameRun run = tsRunGame(ROBOTS_GAME_PROGRAM, {"--no-intro", "--data-root", root.Folder(), "--host-files",
                                                        "--headless", "--pad-script", root.Folder() + "/idle.pad"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(States(run.output), kRoad);
}

// The debug ragdoll: with "debugRagdollMode" switched on, holding Down and pressing Cross throws the robot into
// the ragdoll; the game's ragdoll pool is empty, so it gets up at once and stands in Idle.
TEST(GameRagdoll, TheDebugRagdollThrowsTheRobotAndItGetsUpAtOnce) {
  const std::filesystem::path disc = std::filesystem::path(ROBOTS_GAME_PROGRAM).parent_path().parent_path() / "disc";
  ASSERT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  tsTempDataRoot root;
  ASSERT_EQ(tsCopyDiscWithChanges(
                disc, root.Folder(),
                {{"configs/0_defs.tmd", "\t\tBool \"False\" \"forcePlanetaryGravity\" false \"\"",
                  "\t\tBool \"False\" \"forcePlanetaryGravity\" false \"\"\n\t\tEnum \"False\" \"debugRagdollMode\" "
                  "\"Switch\" \"[Off,Switch,Explosion,Push]\""}}),
            "");
  root.Write("ragdoll.pad", "0 0 -\n40 0 Down\n42 0 Down+Cross\n44 0 Down\n46 0 -\n60 0 -\n");
  const tsGameRun run = tsRunGame(ROBOTS_GAME_PROGRAM,
                                  {"--no-intro", "--data-root", root.Folder(), "--host-files", "--headless",
                                   "--pad-script", root.Folder() + "/ragdoll.pad"});
  ASSERT_EQ(run.status, 0) << run.output;
  // The switch into the ragdoll is the actor's own (not logged); the get-up is the state's, in the same frame.
  EXPECT_EQ(States(run.output), std::vector<std::string>{"10 -> 0"}) << "thrown once, and it stays standing";
}

}  // namespace gameOnFootRunTest
