// The game's camera and views on the sample level, played headless: the third-person camera swung down
// behind the walker against BoxA comes in before the box (tests/shell/boxa.pad) where in the open it swings
// on (tests/shell/lookup.pad); and with "numPlayers" 2 in the configuration two views stack full width, each
// 640 × 224 with its own player's picture, the same in two runs.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A named namespace: the shell tests are compiled as one unit.
namespace shCameraViewRun {

struct Point {
  int x, y;
  std::uint32_t rgb;
  const char* what;
};

// The walker's chrome head (the creature material assignment's "Chrome": its checker board mapped by the view
// reflected about each face, a light square, lit at a quarter), and BoxA's face away from the Sun seen through
// the window pane, white at half opacity: (0x685858 + 0xF8F8F8) / 2.
constexpr std::uint32_t kChromeHead = 0x383830;
constexpr std::uint32_t kBoxThroughPane = 0xB0A8A8;
constexpr std::uint32_t kSky = 0xB8D8F0;     // the sky dome's horizon colour, down from just above the horizon
constexpr std::uint32_t kGround = 0xF8E8D8;  // the ground as the Sun lights it

std::string Script(const std::string& name) {
  return ts::CheckoutFile("tests/shell/" + name);
}

void ExpectPoints(const std::string& file, const std::vector<Point>& points) {
  tlImage picture;
  ASSERT_TRUE(tlReadPng(file, picture)) << file;
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 448);
  for (const Point& p : points) {
    EXPECT_EQ(picture.At(p.x, p.y) & 0xFFFFFF, p.rgb) << file << ": " << p.what << " at " << p.x << "," << p.y
                                                      << ": 0x" << std::hex << (picture.At(p.x, p.y) & 0xFFFFFF);
  }
}

// The disc's configuration changed to spawn the player alone.
const tsDiscChange kPlayerAlone{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"",
                                "\"spawnCreatures\" \"PlayerOnly\""};

// Runs the game in `folder` with the pad script and screenshots at the refreshes (counted from the game's
// first frame), on a disc copy whose configuration spawns the player alone: a soldier crossing the aim would
// slow the pitch, and the camera would swing less far.
void RunWithScript(const tsTempDataRoot& folder, const std::string& script, const std::vector<int>& shots) {
  ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(),
                                  {kPlayerAlone}),
            "");
  folder.Write("run.pad", Script(script));
  std::vector<std::string> arguments = {"--no-intro", "--data-root", folder.Folder(), "--host-files", "--headless",
                                        "--frames", "800", "--pad-script", "run.pad"};
  for (const int shot : shots) {
    arguments.push_back("--game-screenshot");
    arguments.push_back(std::to_string(shot));
  }
  const std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(folder.Folder());
  const tsGameRun run = tsRunGame(ROBOTS_GAME_PROGRAM, arguments);
  std::filesystem::current_path(cwd);
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_GE(tsGameStartRefresh(run.output), 0) << run.output;
}

TEST(CameraViewRun, BackedAgainstBoxATheCameraComesInBeforeTheBox) {
  tsTempDataRoot box, open;
  RunWithScript(box, "boxa.pad", {390, 500});
  RunWithScript(open, "lookup.pad", {150, 300});
  // Standing beyond BoxA before the pitch, the camera stands back at its usual distance behind the walker as it
  // does in the open: the head small in the middle of the picture; sky and ground where the close head will be.
  const std::vector<Point> before = {{390, 235, kChromeHead, "the robot's head, at its usual distance"},
                                     {395, 245, kChromeHead, "the robot's head, at its usual distance"}};
  ExpectPoints(box.Folder() + "/game-screenshot-390.png", before);
  ExpectPoints(open.Folder() + "/game-screenshot-150.png", before);
  ExpectPoints(box.Folder() + "/game-screenshot-390.png", {{450, 380, kSky, "the sky beyond the ground"},
                                                            {470, 400, kGround, "the ground"},
                                                            {465, 420, kGround, "the ground"},
                                                            {475, 430, kGround, "the ground"}});
  // Pitched up, the camera's swing down meets the box: it stops before the box, right behind the walker,
  // whose head fills the foot of the picture, tipped back with the torso's aim; no box face between.
  ExpectPoints(box.Folder() + "/game-screenshot-500.png", {{450, 380, kChromeHead, "the robot's head, close"},
                                                            {470, 400, kChromeHead, "the robot's head, close"},
                                                            {465, 420, kChromeHead, "the robot's head, close"},
                                                            {500, 400, kChromeHead, "the robot's head, close"}});
  // The same pitch in the open: the camera swings on down and back, and the same pixels show the sky.
  ExpectPoints(open.Folder() + "/game-screenshot-300.png", {{450, 380, 0xB8D8F0, "the sky, in the level's fog"},
                                                             {470, 400, 0xB8D8F0, "the sky, in the level's fog"},
                                                             {465, 420, 0xB8D8F0, "the sky, in the level's fog"},
                                                             {475, 430, 0xB8D8F0, "the sky, in the level's fog"}});
}

TEST(CameraViewRun, TwoPlayersGetTwoViewsStackedFullWidth) {
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  // Two runs side by side, each in a copy of its own.
  tsTempDataRoot roots[2];
  std::vector<std::string> commands;
  for (const tsTempDataRoot& copy : roots) {
    ASSERT_EQ(tsCopyDiscWithChanges(disc, copy.Folder(), {{"configs/0_defs.tmd", "\"numPlayers\" 1", "\"numPlayers\" 2"}}),
              "");
    // (At 267 a light soldier's bolt strikes before player 1's camera and its red glow fills view 1's lower half.)
    commands.push_back(ts::GameOnDiscCopyCommand(copy) + " --frames 400 --frame-hash --game-screenshot 258 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  ASSERT_EQ(statuses[1], 0) << outputs[1];
  const tsTempDataRoot& root = roots[0];
  const std::vector<std::string> hashes[2] = {tsFrameHashes(outputs[0]), tsFrameHashes(outputs[1])};
  ASSERT_EQ(hashes[0].size(), 400u);
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs, the same pictures";

  // The top 224 lines: player 0's view, the walker seen from behind over its shoulder as the single view shows
  // it, cut to half the height about the same centre (its head 110 lines higher; the robot stands beside BoxB,
  // whose top under the edge of its ground probe lifts it a fifth of a unit). The bottom 224: player 1's
  // own picture, BoxA behind the pane close before its camera.
  ExpectPoints(root.Folder() + "/game-screenshot-258.png",
               {{392, 105, kChromeHead, "view 0: the robot's head"},
                {420, 105, kChromeHead, "view 0: the robot's head"},
                // At the edge of a creature's circle shadow, which the ecosystem's shadow texture lays on view 0's
                // ground (0xF8E8D8 in the open).
                {600, 210, 0xF0E0D0, "view 0: the ground"},
                {320, 20, 0xB8D8F0, "view 0: the sky, in the level's fog"},
                {300, 280, kBoxThroughPane, "view 1: BoxA through the pane"},
                {230, 280, 0xD0E0E8, "view 1: the pane before the sky"},
                {140, 260, 0x787878, "view 1: a grunt's grey figure"},
                {320, 400, 0xB8D8F0, "view 1: the sky's horizon below the ground's edge"}});
}

}  // namespace shCameraViewRun
