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
    // Left of where the sidekick stands beside the robot once it has landed, and of the squad's soldier walking to
    // the player (x 230 to 255 at the top of the jump).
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
// the ragdoll; the game's ragdoll pool is empty, so it gets up at once: the ragdoll's camera looks down on it
// lying along the view while its get-up plays (head at the top, feet at the bottom), and it stands in Idle.
TEST(GameRagdoll, TheDebugRagdollThrowsTheRobotAndItGetsUpAtOnce) {
  const std::filesystem::path disc = std::filesystem::path(ROBOTS_GAME_PROGRAM).parent_path().parent_path() / "disc";
  ASSERT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  tsTempDataRoot root;
  ASSERT_EQ(tsCopyDiscWithChanges(
                disc, root.Folder(),
                {{"configs/0_defs.tmd", "\t\tBool \"False\" \"forcePlanetaryGravity\" false \"\"",
                  "\t\tBool \"False\" \"forcePlanetaryGravity\" false \"\"\n\t\tEnum \"False\" \"debugRagdollMode\" "
                  "\"Switch\" \"[Off,Switch,Explosion,Push]\""},
                 {"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
            "");
  root.Write("ragdoll.pad", "0 0 -\n40 0 Down\n42 0 Down+Cross\n44 0 Down\n46 0 -\n100 0 -\n");
  const std::string command = "cd '" + root.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --no-intro --data-root '" +
                              root.Folder() + "' --host-files --headless --pad-script ragdoll.pad " +
                              "--game-screenshot 125 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  // The switch into the ragdoll is the actor's own (not logged); the get-up ends in Idle.
  EXPECT_EQ(States(output), std::vector<std::string>{"10 -> 0"}) << "thrown once, and it stays standing";
  tlImage picture;
  ASSERT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-125.png", picture));
  struct Point {
    int x, y;
    std::uint32_t colour;
  };
  // Beside the body the ground is lit, but for the robot's soft shadow falling down the picture from it.
  for (const Point& p : {Point{318, 230, 0x383830}, Point{320, 290, 0x787878}, Point{318, 352, 0x787878},
                         Point{318, 245, 0xF8E8D8}, Point{260, 300, 0xF8E8D8}, Point{300, 320, 0xE8D8C8}})
    EXPECT_EQ(picture.At(p.x, p.y) & 0xFFFFFF, p.colour)
        << p.x << "," << p.y << ": 0x" << std::hex << (picture.At(p.x, p.y) & 0xFFFFFF);
}

// The glide: the robot walks over the companion pickup west of the pool (the glide pack goes to slot 1 and its
// prop onto the robot's chest), jumps, opens its wings with R2 and glides out over the pool, stalls beyond it,
// floats and falls to the ground and stands; then it walks back into the pool, whose water starts its wake. A
// glide needs three units clear all round, which the sample robot's jump of 2 does not reach: the disc copy
// gives Valcor a jump of 12.
// Right to the pickup's row, ahead over it, L1 jumps, R2 held opens the wings; back into the pool.
constexpr const char* kGlideScript = R"(0   0  -
20  0  -   128 128 255 128
48  0  -   128 128 128 128
56  0  -   128 128 128 0
72  0  L1  128 128 128 0
74  0  -   128 128 128 0
86  0  -   128 128 128 128
88  0  R2  128 128 128 128
120 0  -   128 128 128 128
140 0  -   128 128 128 255
175 0  -   128 128 128 128
180 0  -
)";

std::vector<std::string> Lines(const std::string& output, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  return found;
}

TEST(GameGlide, TheRobotTakesTheGlidePickupGlidesOverThePoolLandsAndWadesBackIn) {
  const std::filesystem::path disc = std::filesystem::path(ROBOTS_GAME_PROGRAM).parent_path().parent_path() / "disc";
  ASSERT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  tsTempDataRoot root;
  // Valcor's "JumpHeight" 2 (before "DoubleJumpHeight" 1.6 and "Gravity" -18) becomes 12.
  ASSERT_EQ(tsCopyDiscWithChanges(disc, root.Folder(),
                                  {{"MetaGame.tdb", "\t\tNotDefault 2\n\t\tNotDefault 1.6\n\t\tNotDefault -18",
                                    "\t\tNotDefault 12\n\t\tNotDefault 1.6\n\t\tNotDefault -18"}}),
            "");
  root.Write("glide.pad", kGlideScript);
  // The screenshots go to the folder the game runs in.
  auto run = [&root](const std::string& flags) {
    const std::string command = "cd '" + root.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                                "' --no-intro --data-root . --host-files --headless --pad-script glide.pad "
                                "--frame-hash " +
                                flags + " 2>&1";
    std::string output;
    EXPECT_EQ(testsupport::RunCommand(command, output), 0) << output;
    return output;
  };
  // Gliding over the pool (pad frame 91).
  const std::string first = run("--game-screenshot 182");
  EXPECT_EQ(Lines(first, "gmPickupManager: "), std::vector<std::string>{"companion 16777216 to slot 1"});
  // Walk, run, walk, run over the pickup, jump, glide, stall, stand; back into the pool.
  const std::vector<std::string> road = {"0 -> 1",   "1 -> 2",   "2 -> 1",  "1 -> 2", "2 -> 3",
                                         "3 -> 17",  "17 -> 18", "18 -> 0", "0 -> 1"};
  const std::vector<std::string> states = Lines(first, "gmMorphonActor: movement state ");
  ASSERT_GE(states.size(), road.size());
  EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + static_cast<long>(road.size())), road);
  const std::vector<std::string> wakes = Lines(first, "gmMorphonActor: wake starts at ");
  ASSERT_EQ(wakes.size(), 1u) << "walking into the pool starts the wake, slower than a splash";
  float x = 0.0f, y = 0.0f;
  std::istringstream(wakes[0]) >> x >> y;
  // The pool's edges, and the ray's margin on them.
  EXPECT_TRUE(x >= 1.3f && x <= 4.7f && y >= -3.7f && y <= -1.3f) << wakes[0];
  tlImage picture;
  ASSERT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-182.png", picture));
  // High over the pool the view holds sky all round the robot's grey body, the ground out of the picture.
  struct Pixel {
    int x, y;
    std::uint32_t colour;
  };
  for (const Pixel p : {Pixel{400, 330, 0x787878}, Pixel{400, 390, 0x787878}, Pixel{250, 150, kSky},
                        Pixel{600, 200, kSky}, Pixel{560, 400, kSky}}) {
    EXPECT_EQ(picture.At(p.x, p.y) & 0xFFFFFF, p.colour) << p.x << "," << p.y << ": 0x" << std::hex
                                                         << (picture.At(p.x, p.y) & 0xFFFFFF);
  }
  const std::vector<std::string> hashes = tsFrameHashes(first);
  ASSERT_GT(hashes.size(), 300u);
  // The second run looks a little later, the glide pack's wings open: across the robot's back at chest height
  // each wing's row of ribs and its top, bare sky beyond the tips. Where the wings are, the picture held sky
  // while they were still folded.
  EXPECT_EQ(tsFrameHashes(run("--game-screenshot 210")), hashes) << "a second run shows the same pictures";
  tlImage open;
  ASSERT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-210.png", open));
  // (The torso aims along the starting blaster's range, which lifts the chest and the wings on it a little.)
  for (const Pixel p : {Pixel{300, 402, 0x787878}, Pixel{320, 402, 0xF0F0F0}, Pixel{380, 402, 0xF0F0F0},
                        Pixel{400, 402, 0x787878}, Pixel{285, 402, kSky}, Pixel{425, 402, kSky}}) {
    EXPECT_EQ(open.At(p.x, p.y) & 0xFFFFFF, p.colour) << p.x << "," << p.y << ": 0x" << std::hex
                                                      << (open.At(p.x, p.y) & 0xFFFFFF);
  }
  for (const int x : {300, 320}) EXPECT_EQ(picture.At(x, 402) & 0xFFFFFF, kSky) << x << ": folded";
}

}  // namespace gameOnFootRunTest
