// The player's robot on foot in the headless game: the left stick walks it, pushed all the way it runs, L1
// jumps it and it lands running, slows to a walk and stands; on the spot it jumps and lands standing. The
// view follows it up: at the top of the jump the ground has dropped out of the picture where it stood. The
// disc's recorded input ("InputData_0.bcd", attract mode "Playback") walks the same road.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_MetaGameData.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

std::vector<std::string> Lines(const std::string& output, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  return found;
}

// The sky's horizon colour and the ground as the Sun lights it.
constexpr std::uint32_t kSky = 0xB8D8F0;
constexpr std::uint32_t kGround = 0xF8E8D8;

TEST(GameOnFoot, TheStickWalksRunsAndJumpsTheRobotAndTheViewRisesWithIt) {
  // On a disc copy that spawns the player alone: the squad's soldiers walk roads of their own that would cross
  // the picture's points.
  tsTempDataRoot folder;
  folder.Write("foot.pad", kFootScript);
  ASSERT_EQ(tsCopyDiscWithChanges(
                ts::BuiltDisc(), folder.Folder(),
                {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
            "");
  auto run = [&folder](const std::string& flags) {
    const std::string command =
        ts::GameOnDiscCopyCommand(folder) + " --pad-script foot.pad --frame-hash " + flags + " 2>&1";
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
      EXPECT_EQ(picture.At(x, y) & 0xFFFFFF, shot.colour)
          << x << "," << y << ": 0x" << std::hex << (picture.At(x, y) & 0xFFFFFF);
    }
  }
  const std::vector<std::string> hashes = tsFrameHashes(first);
  ASSERT_GT(hashes.size(), 400u);
  EXPECT_EQ(tsFrameHashes(run("")), hashes) << "a second run shows the same pictures";
}

// Walking, then running: each frame the robot reports its stride and how far each foot stands ahead of the
// pelvis. A foot planted in its state's window slides straight back under the body (from ahead at the window's
// start to behind at its end) and swings forward again outside it: the walk's right foot is down from stride 0
// to 0.48 and the left from 0.53 to 0.98, the run's from 0 to 0.31 and from 0.5 to 0.86. The feet follow that
// shape frame by frame only when the walking state plays "WalkStrafeForward" and the running one "StrafeForward"
// by the stride: each other's windows, or the stride a quarter off, fit them far worse. While planted, a foot
// keeps its place on the ground.
constexpr const char* kStrideScript = "0 0 -\n20 0 - 128 128 243 128\n90 0 - 128 128 255 128\n125 0 -\n200 0 -\n";

struct StrideSample {
  int state;
  float stride;
  float feet[2];    // right, left
  float ground[4];  // the right foot's x, y in the world, then the left one's
};

// Ahead of the pelvis (1) at the start of the window the foot is planted in, behind it (-1) at its end, and back
// ahead along a half cosine while it swings.
float FootAhead(float stride, float start, float end) {
  const float length = end - start;
  float into = stride - start;
  into -= std::floor(into);
  if (into <= length) return 1.0f - 2.0f * into / length;
  return -std::cos(3.14159265f * (into - length) / (1.0f - length));
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  double ma = 0.0, mb = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
  ma /= static_cast<double>(a.size());
  mb /= static_cast<double>(b.size());
  double ab = 0.0, aa = 0.0, bb = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return ab / std::sqrt(aa * bb);
}

TEST(GameOnFoot, WalkingAndRunningTheFeetKeepStepWithTheStride) {
  // The player alone: a soldier walking up to the robot would stand in its road (it meets a soldier's body as a
  // wall) and cut the run short.
  tsTempDataRoot folder;
  folder.Write("stride.pad", kStrideScript);
  ASSERT_EQ(tsCopyDiscWithChanges(
                ts::BuiltDisc(), folder.Folder(),
                {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
            "");
  const std::string command = ts::GameOnDiscCopyCommand(folder) + " --frames 700 --pad-script stride.pad 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  const std::vector<std::string> states = States(output);
  ASSERT_GE(states.size(), 2u);
  EXPECT_EQ(states[0], "0 -> 1");
  EXPECT_EQ(states[1], "1 -> 2");
  std::vector<StrideSample> samples;
  for (const std::string& line : Lines(output, "gmMorphonActor.stride ")) {
    StrideSample s{};
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %f feet %f %f at %f %f %f %f", &s.state, &s.stride, &s.feet[0], &s.feet[1],
                          &s.ground[0], &s.ground[1], &s.ground[2], &s.ground[3]),
              8)
        << line;
    samples.push_back(s);
  }
  struct Windows {
    float right[2];
    float left[2];
  };
  const Windows walk{{0.0f, 0.48f}, {0.53f, 0.98f}};
  const Windows run{{0.0f, 0.31f}, {0.5f, 0.86f}};
  // The first third of a second of each state fades its cycle in over the last one.
  constexpr std::size_t kFadeFrames = 10;
  struct Case {
    int state;
    const Windows& own;
    const Windows& other;
  };
  float reach[3] = {};
  for (const Case& c : {Case{1, walk, run}, Case{2, run, walk}}) {
    SCOPED_TRACE(c.state == 1 ? "walking" : "running");
    std::vector<StrideSample> held;
    for (const StrideSample& s : samples)
      if (s.state == c.state) held.push_back(s);
    ASSERT_GT(held.size(), kFadeFrames + 20);
    held.erase(held.begin(), held.begin() + kFadeFrames);
    for (int foot = 0; foot < 2; ++foot) {
      const float* window = foot == 0 ? c.own.right : c.own.left;
      const float* otherWindow = foot == 0 ? c.other.right : c.other.left;
      std::vector<double> measured, own, other, shifted;
      for (const StrideSample& s : held) {
        measured.push_back(s.feet[foot]);
        own.push_back(FootAhead(s.stride, window[0], window[1]));
        other.push_back(FootAhead(s.stride, otherWindow[0], otherWindow[1]));
        shifted.push_back(FootAhead(s.stride + 0.25f, window[0], window[1]));
        reach[c.state] = std::max(reach[c.state], std::fabs(s.feet[foot]));
      }
      EXPECT_GT(Correlation(measured, own), 0.95) << "foot " << foot;
      EXPECT_LT(Correlation(measured, other), 0.92) << "foot " << foot;
      EXPECT_LT(Correlation(measured, shifted), 0.5) << "foot " << foot;
      // Planted, the foot stays where it came down while the body goes on over it: the cycle covers the
      // distance the character's data gives it, and the foot slip moves the robot by what the foot holds.
      // From a tenth into the window to a tenth before its end, the foot keeps its place within a few
      // hundredths while the robot covers a good part of a step.
      const float from = window[0] + 0.1f * (window[1] - window[0]);
      const float to = window[1] - 0.1f * (window[1] - window[0]);
      int steps = 0;
      float slid = 0.0f;
      const StrideSample* first = nullptr;
      for (const StrideSample& s : held) {
        if (s.stride < from || s.stride > to) {
          if (first != nullptr) ++steps;
          first = nullptr;
          continue;
        }
        if (first == nullptr) first = &s;
        slid = std::max(slid, std::hypot(s.ground[2 * foot] - first->ground[2 * foot],
                                         s.ground[2 * foot + 1] - first->ground[2 * foot + 1]));
      }
      EXPECT_LT(slid, 0.04f) << "foot " << foot;
      EXPECT_GE(steps, 2) << "foot " << foot;
    }
  }
  EXPECT_GT(reach[1], 0.2f) << "the walk's feet reach out";
  EXPECT_GT(reach[2], reach[1] + 0.05f) << "the run's stride is the longer";
}

TEST(GameOnFoot, TheDiscsRecordedInputWalksTheSameRoadInAttractMode) {
  const std::filesystem::path disc = ts::BuiltDisc();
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
// the ragdoll. The player's ragdoll falls with it onto the sand, comes to rest with its hips a joint's radius
// (0.5) above the ground, and the robot gets up and stands in Idle. The ragdoll's camera looks down on the body
// while it falls and lies; standing again, the robot is seen from behind as before the throw. Two runs show the
// same pictures.
TEST(GameRagdoll, TheDebugRagdollThrowsTheRobotWhichComesToRestAndGetsUp) {
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  tsTempDataRoot root;
  ASSERT_EQ(tsCopyDiscWithChanges(
                disc, root.Folder(),
                {{"configs/0_defs.tmd", "\t\tBool \"False\" \"forcePlanetaryGravity\" false \"\"",
                  "\t\tBool \"False\" \"forcePlanetaryGravity\" false \"\"\n\t\tEnum \"False\" \"debugRagdollMode\" "
                  "\"Switch\" \"[Off,Switch,Explosion,Push]\""},
                 {"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
            "");
  root.Write("ragdoll.pad", "0 0 -\n40 0 Down\n42 0 Down+Cross\n44 0 Down\n46 0 -\n460 0 -\n");
  const auto run = [&](int refreshes, const std::string& flags) {
    const std::string command = ts::GameOnDiscCopyCommand(root) + " --pad-script ragdoll.pad --frames " +
                                std::to_string(refreshes) + " --frame-hash " + flags + " 2>&1";
    std::string output;
    EXPECT_EQ(testsupport::RunCommand(command, output), 0) << output;
    return output;
  };
  const std::string output = run(1000, "--game-screenshot 60 --game-screenshot 95 --game-screenshot 115 --game-screenshot 450");
  // The switch into the ragdoll is the actor's own (not logged); the get-up ends in Idle.
  EXPECT_EQ(States(output), std::vector<std::string>{"10 -> 0"}) << "thrown once, and it stays standing";
  const std::vector<std::string> rest = Lines(output, "gmMorphonStateRagdoll: ");
  ASSERT_EQ(rest.size(), 1u) << output;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  char face[16] = {};
  ASSERT_EQ(std::sscanf(rest[0].c_str(), "at rest with its hips at (%f, %f, %f), getting up %15s", &x, &y, &z, face), 4)
      << rest[0];
  EXPECT_NEAR(z, 0.5f, 0.05f) << "a joint's radius above the ground";
  EXPECT_LT(std::hypot(x + 2.0f, y - 1.0f), 2.0f) << "near where the robot stood, at (-2, 1)";
  struct Point {
    int x, y;
  };
  tlImage picture;
  const auto pixel = [&](int frame, Point p) {
    EXPECT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-" + std::to_string(frame) + ".png", picture)) << frame;
    return picture.At(p.x, p.y) & 0xFFFFFF;
  };
  // Standing before the throw and again after the get-up: the robot's dark head and its grey chest seen from
  // behind, the sky above its head.
  const Point head{405, 235}, chest{405, 320}, sky{318, 120};
  for (int frame : {60, 450}) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(pixel(frame, head), 0x383830u) << std::hex << pixel(frame, head);
    EXPECT_EQ(pixel(frame, sky), 0xB8D8F0u) << std::hex << pixel(frame, sky);
    EXPECT_NE(pixel(frame, chest), pixel(frame, sky));
  }
  // Falling, the head has left the place where it stood; lying, the ragdoll's camera looks down on the body:
  // sand where the sky was.
  EXPECT_NE(pixel(95, head), 0x383830u);
  EXPECT_NE(pixel(115, sky), 0xB8D8F0u) << std::hex << pixel(115, sky);
  EXPECT_NE(pixel(115, head), 0x383830u);
  // A second, shorter run: the same pictures up to its end, past the get-up.
  const std::vector<std::string> first = tsFrameHashes(output);
  const std::vector<std::string> second = tsFrameHashes(run(420, ""));
  ASSERT_GT(second.size(), 300u);
  ASSERT_GE(first.size(), second.size());
  EXPECT_TRUE(std::equal(second.begin(), second.end(), first.begin())) << "a second run shows the same pictures";
}

// The glide: the robot walks over the companion pickup west of the pool (the glide pack goes to slot 1 and its
// prop onto the robot's chest) and stops beyond it, by BoxC's north corner; it jumps straight up, drifts south in
// the air and comes down on the box's top. From there it jumps north-east, opens its wings with R2 and glides out
// over the pool, stalls, floats and comes down on the pool's east edge, in the water's margin (the wake starts),
// and runs on out of it (the wake ends); pulled back, it walks back into the pool, which starts the wake again
// (too slow to splash), stops in it and jumps straight up: out of the water the wake ends, and coming down faster
// than 20 it splashes and starts the wake again. A glide needs three units clear
// all round, the box's top behind the robot too: the sample robot's jump of 2 lifts it only 2 over the box, so
// the disc copy gives Valcor a jump of 12.
// Right to the pickup's row, ahead over it and stop; L1 up, a touch of right in the air; north-east off the box
// with L1, R2 held opens the wings, a touch ahead while falling; back into the pool as soon as it is out, stop,
// L1 up. The robot jumps before the soldiers close in on it: a soldier walks on the water's surface, and with
// its head under the robot's ground probes the robot's fall would end on it, above the pool's floor, stopped
// before it could splash. The script ends soon after the robot lands in the pool, before soldier 50, walking up
// to it, shoves it out of the water.
constexpr const char* kGlideScript = R"(0   0  -
20  0  -   128 128 255 128
48  0  -   128 128 128 128
56  0  -   128 128 128 0
62  0  -   128 128 128 128
90  0  L1  128 128 128 128
92  0  -   128 128 128 128
95  0  -   128 128 255 128
98  0  -   128 128 128 128
170 0  -   128 128 0   0
176 0  L1  128 128 0   0
178 0  -   128 128 0   0
186 0  R2  128 128 128 128
190 0  R2  128 128 128 0
196 0  R2  128 128 128 128
205 0  -   128 128 128 128
232 0  -   128 128 128 255
245 0  -   128 128 128 128
264 0  L1  128 128 128 128
266 0  -
350 0  -
)";

TEST(GameGlide, TheRobotTakesThePickupGlidesOffBoxCOverThePoolAndSplashesBackIntoIt) {
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  tsTempDataRoot root;
  // Valcor's "JumpHeight" 2 (before "DoubleJumpHeight" 1.6 and "Gravity" -18) becomes 12.
  std::vector<tsDiscChange> changes = {{"MetaGame.tdb", "\t\tNotDefault 2\n\t\tNotDefault 1.6\n\t\tNotDefault -18",
                                        "\t\tNotDefault 12\n\t\tNotDefault 1.6\n\t\tNotDefault -18"}};
  // Without the soldiers: those that walk after the robot (the one beyond BoxC, the squad, the patrol and the
  // medium soldier) would walk wherever the shared generator's draws take them, into the pool and under the
  // robot; and the grunts by the ramp (11 and 12, of the sector generators 20 and 21) and the one at (5.6, 3.2)
  // (31), alarmed by the robot, draw from the same generator for their calls for backup, their aim and their
  // fight, which moves the contrails' and the wake's puffs.
  for (const tsDiscChange& change : tsSampleCreaturesLeftOut({20, 21, 31, 50, 60, 61, 62, 63, 80}))
    changes.push_back(change);
  ASSERT_EQ(tsCopyDiscWithChanges(disc, root.Folder(), changes), "");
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
  // Standing on the box (pad frame 166), gliding out from it with the wings open (pad frame 196), and standing
  // in the pool with the wake round it (pad frame 272).
  // Gliding, the contrails stream from the wing tips (pad frames 193, 198 and 203).
  const std::string first = run(
      "--game-screenshot 332 --game-screenshot 386 --game-screenshot 392 --game-screenshot 396 "
      "--game-screenshot 406 --game-screenshot 660");
  EXPECT_EQ(Lines(first, "gmPickupManager: "), std::vector<std::string>{"companion 16777216 to slot 1"});
  // Walk, run, walk, run over the pickup, walk, stand; up, down onto the box, run, walk, stand; walk, jump off,
  // glide, stall, run, walk back into the pool, stand; up and down into the water.
  const std::vector<std::string> road = {"0 -> 1",   "1 -> 2",  "2 -> 1", "1 -> 2", "2 -> 1", "1 -> 0", "0 -> 3",
                                         "3 -> 5",   "5 -> 2",  "2 -> 1", "1 -> 0", "0 -> 1", "1 -> 3", "3 -> 17",
                                         "17 -> 18", "18 -> 2", "2 -> 1", "1 -> 0", "0 -> 3", "3 -> 5", "5 -> 0"};
  EXPECT_EQ(Lines(first, "gmMorphonActor: movement state "), road);
  // The wings open over the box's top (BoxC, a square of half-diagonal 1.41 round (0, -4), its top at 2), five
  // and more units up: the box behind the robot lies beyond the glide's three units.
  const std::vector<std::string> glides = Lines(first, "gmMorphonActor: glide starts at ");
  ASSERT_EQ(glides.size(), 1u);
  float x = 0.0f, y = 0.0f, z = 0.0f;
  std::istringstream(glides[0]) >> x >> y >> z;
  EXPECT_LT(std::fabs(x) + std::fabs(y + 4.0f), 1.41f) << glides[0];
  EXPECT_GT(z, 5.0f) << glides[0];
  // Into the pool and out again, the wake starting each time, once slowly (no splash) and once fast (a splash,
  // of water 1.0 deep: size 1), the wake ending as the robot leaves the water.
  std::vector<std::string> water;
  {
    std::istringstream lines(first);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("gmMorphonActor: wake", 0) == 0 || line.rfind("gmMorphonActor: splash", 0) == 0)
        water.push_back(line.substr(std::string("gmMorphonActor: ").size()));
  }
  // The landing on the edge, the walk in, the jump: each time the wake starts, and ends as the robot leaves.
  ASSERT_EQ(water.size(), 6u) << first;
  EXPECT_EQ(water[0].rfind("wake starts at ", 0), 0u) << water[0];
  EXPECT_EQ(water[1], "wake ends");
  EXPECT_EQ(water[2].rfind("wake starts at ", 0), 0u) << water[2];
  EXPECT_EQ(water[3], "wake ends");
  EXPECT_EQ(water[4].rfind("splash 0x40000 size 1 at ", 0), 0u) << water[4];
  EXPECT_EQ(water[5].rfind("wake starts at ", 0), 0u) << water[5];
  // Each entry lies in the pool (its edges, and the ray's margin on them); the splash and the last wake where
  // the robot stood and jumped.
  for (const std::string& line : {water[0], water[2], water[4], water[5]}) {
    std::istringstream at(line.substr(line.find(" at ") + 4));
    at >> x >> y;
    EXPECT_TRUE(x >= 1.3f && x <= 4.7f && y >= -3.7f && y <= -1.3f) << line;
  }
  EXPECT_EQ(water[4].substr(water[4].find(" at ")), water[5].substr(water[5].find(" at ")));
  struct Pixel {
    int x, y;
    std::uint32_t colour;
  };
  auto expectPixels = [](const tlImage& picture, std::initializer_list<Pixel> pixels) {
    for (const Pixel p : pixels)
      EXPECT_EQ(picture.At(p.x, p.y) & 0xFFFFFF, p.colour)
          << p.x << "," << p.y << ": 0x" << std::hex << (picture.At(p.x, p.y) & 0xFFFFFF);
  };
  // On the box the robot's view holds sky where, standing on the ground, it would see the ground: the ground
  // only shows along the picture's foot.
  tlImage onTheBox;
  ASSERT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-332.png", onTheBox));
  expectPixels(onTheBox, {{560, 300, kSky}, {600, 380, kSky}, {100, 200, kSky}, {300, 440, kGround}});
  // Gliding, the wings open across the robot's back: each reaches out over the sky, bare sky beyond its tip.
  // A second run, its screenshot taken a little earlier as the glide begins, shows the same frames, and sky
  // where the wings are about to open.
  tlImage open;
  ASSERT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-392.png", open));
  // The right wing and the sky beyond its tip lie under its contrail (there 0xF8F8F8, 0xF8F8F8 and kSky
  // without it); the left wing's lower edge under the left one's (0xF8F8F8).
  expectPixels(open, {{220, 350, 0xD0D0D0},
                      {220, 355, 0xD0D0D0},
                      {186, 352, kSky},
                      {350, 342, 0xC8C8C8},
                      {395, 345, 0xE8E8E8},
                      {420, 342, 0xB8C0D0}});
  // The contrails: none as the glide begins (the second run's pad frame 188, below); a pale band trailing
  // out to the right of the robot ten frames on; longer, down past the robot's feet on both sides, five and
  // ten pad frames later, where the sky was bare before. Drawn on both fields' lines, as the puffs beside them
  // are, the bands take the puffs' blue where they cross them.
  tlImage contrail1, contrail2, contrail3;
  ASSERT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-386.png", contrail1));
  ASSERT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-396.png", contrail2));
  ASSERT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-406.png", contrail3));
  expectPixels(contrail1, {{460, 330, 0xB0D0F8}, {540, 330, 0xB8C8E8}, {620, 330, 0xE8E8F8}, {540, 390, kSky},
                           {220, 420, kSky}});
  expectPixels(contrail2, {{540, 390, 0x90C0F8}, {620, 390, 0xD8E8F8}, {220, 420, 0xA8B8D8}});
  expectPixels(contrail3, {{220, 420, 0xE0F0F8}, {340, 420, 0xD0E0E8}});
  // Beside the ribbons each wing tip lays its trail of pale blue puffs (drawn on both fields' lines): over the ribbon
  // and the wing, where the ribbons alone show 0xB8C8D0, 0xF8F8F8, 0xE0F0F8 at the others.
  expectPixels(contrail1, {{480, 313, 0x60A0F0}, {320, 321, 0xA0C0F8}});
  expectPixels(open, {{490, 345, 0x60A0F8}, {570, 353, 0x90C0F8}});
  expectPixels(contrail2, {{340, 435, 0x90C0F8}, {460, 377, 0x68A8F8}});
  expectPixels(contrail3, {{400, 432, 0x58A0F8}});
  // Standing in the pool after the splash (pad frame 330), the wake's two rings spread round the robot: pale
  // bands over the water on either side of it and before it (0x78B0D8, 0x5880A0, 0x80A8D0 and 0x70A0C8 there
  // without them), and the water as it is beyond them.
  tlImage wading;
  ASSERT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-660.png", wading));
  expectPixels(wading, {{444, 356, 0xB8D0E8},
                        {288, 377, 0xA0B8C8},
                        {507, 416, 0xB8D0E8},
                        {420, 425, 0xB0C8E0},
                        {250, 400, 0x6890B8},
                        {280, 440, 0x406890}});
  // Drawn after the rings, the crystal pillar at the picture's right edge and the block on it keep their own
  // render states, not those of the rings' state block: as they are without the effect.
  expectPixels(wading, {{620, 250, 0xA0C0D8}, {615, 350, 0xA0C0D8}, {630, 200, 0x605858}});
  const std::vector<std::string> hashes = tsFrameHashes(first);
  ASSERT_GT(hashes.size(), 600u);
  EXPECT_EQ(tsFrameHashes(run("--game-screenshot 376")), hashes) << "a second run shows the same pictures";
  tlImage folded;
  ASSERT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-376.png", folded));
  expectPixels(folded, {{220, 350, kSky}, {220, 355, kSky}, {230, 352, kSky}});
  expectPixels(folded, {{500, 330, kSky}, {580, 330, kSky}, {540, 390, kSky}, {220, 420, kSky}, {340, 435, kSky}});
}

// The lava: from its start the robot runs out south-east (the stick right and ahead) onto the patch of lava in
// the level's south-east corner and stops on it; it stands there a second and walks back out north-west. The
// lava burns it all the while it is in (30 a second, from the first frame, the lava's damage height being 0)
// but never knocks it down. On the way it wades through the pool's
// west corner, which starts and ends the wake, too slow to splash.
constexpr const char* kLavaScript = R"(0   0  -
20  0  -   128 128 255 0
82  0  -   128 128 128 128
125 0  -   128 128 0   255
150 0  -   128 128 128 128
190 0  -
)";

TEST(GameLava, TheRobotWalkingOntoTheLavaIsBurntWhileItStandsInItAndWalksOutAgain) {
  // The player alone: a soldier walking up to the robot would stand in its road as a wall does.
  tsTempDataRoot folder;
  folder.Write("lava.pad", kLavaScript);
  ASSERT_EQ(tsCopyDiscWithChanges(
                ts::BuiltDisc(), folder.Folder(),
                {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
            "");
  const std::string command = ts::GameOnDiscCopyCommand(folder) + " --pad-script lava.pad 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  // Walk, run, walk, stand; walk, run, walk, stand: no ragdoll.
  EXPECT_EQ(Lines(output, "gmMorphonActor: movement state "),
            std::vector<std::string>({"0 -> 1", "1 -> 2", "2 -> 1", "1 -> 0", "0 -> 1", "1 -> 2", "2 -> 1", "1 -> 0"}));
  const std::vector<std::string> into = Lines(output, "gmMorphonActor: into lava at ");
  ASSERT_EQ(into.size(), 1u) << output;
  float x = 0.0f, y = 0.0f;
  std::istringstream(into[0]) >> x >> y;
  // The patch's edges (5.5 to 7.5 both ways), and the ray's margin on them.
  EXPECT_TRUE(x >= 5.3f && x <= 7.7f && y >= -7.7f && y <= -5.3f) << into[0];
  const std::vector<std::string> out = Lines(output, "gmMorphonActor: out of lava, burnt ");
  ASSERT_EQ(out.size(), 1u) << output;
  // Some 1.6 seconds in it, a second and more of them standing: 30 a second.
  const float burnt = std::stof(out[0]);
  EXPECT_GE(burnt, 36.0f) << out[0];
  EXPECT_LE(burnt, 60.0f) << out[0];
  // The road in and out crosses the pool's west corner.
  EXPECT_EQ(Lines(output, "gmMorphonActor: wake "), std::vector<std::string>({"starts at 1.4 -2.3", "ends"}));
  EXPECT_TRUE(Lines(output, "gmMorphonActor: splash").empty()) << "walking never splashes";
}

}  // namespace gameOnFootRunTest
