// The sidekick in the headless game along the robot's walk of the on-foot run: it stands where the level puts
// it beside the robot, runs after it when it jumps and jumps where it jumped; Square flies it onto the robot's
// docking point while the world's time scale falls to 0, the world then runs at 0.3, and Square again lets it
// go. Beside the robot it stands in the view (its checkered body); docked it is gone from there. Its body meets
// the world: on its way it keeps to the crate's side rather than walking over the crate.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace gameSidekickRunTest {

// The on-foot run's walk and jumps, then Square, and Square again once docked.
constexpr const char* kScript = R"(0    0  -
20   0  -   128 128 243 128
40   0  -   128 128 255 128
60   0  L1  128 128 255 128
62   0  -   128 128 128 128
150  0  L1  128 128 128 128
152  0  -
200  0  SQUARE
202  0  -
290  0  SQUARE
292  0  -
300  0  -
)";

struct Change {
  int from;
  int to;
  float x, y, z;
  float worldScale;
};

std::vector<Change> Changes(const std::string& output) {
  std::vector<Change> changes;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    Change c{};
    if (std::sscanf(line.c_str(), "gmSidekickActor: state %d -> %d at %f %f %f, world time scale %f", &c.from, &c.to,
                    &c.x, &c.y, &c.z, &c.worldScale) == 6)
      changes.push_back(c);
  }
  return changes;
}

std::vector<std::vector<float>> TakeOffs(const std::string& output) {
  std::vector<std::vector<float>> points;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    float x, y, z;
    if (std::sscanf(line.c_str(), "gmSidekickActor: jumps where the robot jumped, %f %f %f", &x, &y, &z) == 3)
      points.push_back({x, y, z});
  }
  return points;
}

TEST(GameSidekick, ItFollowsJumpsWhereTheRobotJumpedAndSquareLinksAndUnlinksIt) {
  tsTempDataRoot folder;
  folder.Write("link.pad", kScript);
  // The screenshots land in the folder the game runs in.
  auto run = [&folder](const std::string& flags, std::string& output) {
    const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                                "' --no-intro --headless --pad-script link.pad --frame-hash " + flags + " 2>&1";
    return testsupport::RunCommand(command, output);
  };
  // Beside the robot (game frame 190) and docked (280).
  tsGameRun first;
  first.status = run("--game-screenshot 380 --game-screenshot 560", first.output);
  ASSERT_EQ(first.status, 0) << first.output;
  // Each actor of the level with hit locations loads its own file from the disc: the robot and its sidekick
  // and the two kinds of soldier, each with a main volume, a container and its body parts (the medium soldier's
  // riot shield among them).
  std::vector<std::string> files;
  {
    std::istringstream lines(first.output);
    const std::string prefix = "gmHitLocationManager: ";
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(prefix, 0) == 0) files.push_back(line.substr(prefix.size()));
    std::sort(files.begin(), files.end());
  }
  EXPECT_EQ(files, (std::vector<std::string>{"\"HitLocation_LightGrunt\" gives 15 volumes, 13 body parts",
                                             "\"HitLocation_MediumGrunt\" gives 16 volumes, 14 body parts",
                                             "\"HitLocation_Tinderlet\" gives 7 volumes, 5 body parts",
                                             "\"HitLocation_Valcor\" gives 15 volumes, 13 body parts"}));
  const std::vector<Change> changes = Changes(first.output);
  std::vector<std::pair<int, int>> road;
  for (const Change& c : changes) road.emplace_back(c.from, c.to);
  // Follow from where the level puts it (its body slides along the crate's side on its way, never onto the
  // crate's lid), Jump at the first take-off point, Idle; after the jump on the spot Follow, Fall off BoxC it
  // landed on, Idle, Follow, Jump, Idle; IntoFusebond, Fusebond, Follow.
  const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 3}, {3, 0},  {0, 1},  {1, 4},  {4, 0},
                                                     {0, 1}, {1, 3}, {3, 0},  {0, 9},  {9, 10}, {10, 1}};
  EXPECT_EQ(road, expected);
  const std::vector<std::vector<float>> takeOffs = TakeOffs(first.output);
  ASSERT_EQ(takeOffs.size(), 2u);
  int jump = 0;
  for (const Change& c : changes) {
    if (c.to != 3) continue;
    const std::vector<float>& at = takeOffs[static_cast<std::size_t>(jump++)];
    EXPECT_LT(std::hypot(c.x - at[0], c.y - at[1]), 1.0f) << "jumps within a unit of where the robot did";
  }
  ASSERT_EQ(changes.size(), expected.size());
  EXPECT_FLOAT_EQ(changes[0].y, 6.0f) << "it starts where the level puts it";
  EXPECT_FLOAT_EQ(changes[1].z, 0.0f) << "it ran round the crate on the ground";
  EXPECT_FLOAT_EQ(changes[4].z, 2.0f) << "off BoxC's top";
  EXPECT_FLOAT_EQ(changes[9].worldScale, 1.0f) << "Square: the world at full speed";
  EXPECT_FLOAT_EQ(changes[10].worldScale, 0.0f) << "docking: the world stopped";
  EXPECT_FLOAT_EQ(changes[11].worldScale, 0.3f) << "linked: the world at 0.3";
  EXPECT_GT(changes[10].z, 4.0f) << "on the robot's docking point, above it";

  struct Shot {
    int refresh;
    const char* what;
    std::vector<std::pair<std::pair<int, int>, std::uint32_t>> pixels;
  };
  const std::uint32_t robot = 0x787878;
  const std::uint32_t linkGround = 0xC8E0D0;
  const Shot shots[] = {
      // The sidekick's checkered body low on the left, its dark and olive squares; the robot on the right, below
      // the red glow of a light soldier's bolt striking it.
      {380, "beside the robot", {{{235, 380}, 0x101820}, {{275, 380}, 0x707060}, {{230, 360}, 0x707060},
                                 {{260, 350}, 0x101820}, {{400, 400}, robot}}},
      // Docked: the whole view under the link's pale green lens filter (the cut-scene slot), on every line: the
      // sunlit ground where it stood and the robot where it was.
      {560, "docked", {{{235, 380}, linkGround}, {{235, 381}, linkGround}, {{275, 380}, linkGround},
                       {{235, 425}, linkGround}, {{400, 330}, 0x607068}, {{400, 331}, 0x607068}}},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.what);
    tlImage picture;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(shot.refresh) + ".png", picture));
    for (const auto& [at, colour] : shot.pixels)
      EXPECT_EQ(picture.At(at.first, at.second) & 0xFFFFFF, colour)
          << at.first << "," << at.second << ": 0x" << std::hex << (picture.At(at.first, at.second) & 0xFFFFFF);
  }
  const std::vector<std::string> hashes = tsFrameHashes(first.output);
  ASSERT_GT(hashes.size(), 500u);
  std::string second;
  EXPECT_EQ(run("", second), 0);
  EXPECT_EQ(tsFrameHashes(second), hashes) << "a second run shows the same pictures";
}

}  // namespace gameSidekickRunTest
