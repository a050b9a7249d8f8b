// The sample level played headless with a short walk: the two grunts near the ramp's foot come into play on
// patrol and see the player. Grunt 11, placed at (7, 2), is alarmed by the sight once, calls its friends within
// its communication range for backup, each after its own delay of half a second to a second, and goes straight
// into combat with the attack goal, all within two refreshes of seeing him. Its figure, in its own grey boxes,
// stands at its place left of the robot while it plays its alarm, then leaves it to fight.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Walks the walker forwards (+x) from frame 60 to 88, the stick leant short of full (a walk, not a run): the
// grunts 11 and 12 come into play and see him.
const char kWalk[] = "0 0 -\n60 0 - 128 128 128 20\n88 0 - 128 128 128 128\n";

// The refresh drawn last before the line at `at`, counted from the game's first frame.
int RefreshAt(const std::string& output, std::size_t at, long start) {
  const std::size_t frame = output.rfind("\nframe ", at);
  return frame == std::string::npos ? -1 : std::atoi(output.c_str() + frame + 7) - static_cast<int>(start);
}

TEST(SoldierAlert, AGruntThatSeesThePlayerIsAlarmedCallsItsFriendsAndGoesIntoCombat) {
  tsTempDataRoot folder;
  folder.Write("alert.pad", kWalk);
  std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                        "' --no-intro --headless --frames 480 --frame-hash --pad-script alert.pad";
  for (int n : {176, 236, 256}) command += " --game-screenshot " + std::to_string(n);
  command += " 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  const long start = tsGameStartRefresh(output);
  ASSERT_GE(start, 0) << output;

  // Its road from its coming into play, in order.
  const std::string soldier = "gmCreatureLightGrunt: 11 ";
  const std::string road[] = {soldier + "mode none -> patrol\n",
                              soldier + "goal 23 -> 0\n",
                              soldier + "at 7.00 2.00 sees the player at ",
                              soldier + "alert reaction (sees the player)\n",
                              soldier + "calls ",
                              soldier + "mode patrol -> combat\n",
                              soldier + "goal 0 -> 1\n",
                              soldier + "alert\n"};
  std::size_t at = output.find("gmCreatureGenerator: generator 10 brings creature 11\n");
  ASSERT_NE(at, std::string::npos) << output;
  const int came = RefreshAt(output, at, start);
  int seen = -1;
  for (const std::string& line : road) {
    const std::size_t next = output.find(line, at);
    ASSERT_NE(next, std::string::npos) << line << output;
    if (seen < 0 && line.find("sees the player") != std::string::npos) seen = RefreshAt(output, next, start);
    at = next;
  }
  EXPECT_GT(came, 140) << "it comes as the walker nears";
  EXPECT_LE(RefreshAt(output, at, start), seen + 2) << "alarmed and fighting within two refreshes of the sight";
  EXPECT_EQ(testsupport::LinesStartingWith(output, soldier + "alert reaction").size(), 1u) << "alarmed once";
  // The friends within its communication range, each called once, after half a second to a second: the grunt on
  // the ramp (31), the other of the generator's pair (12) and the grenade soldier (80).
  std::multiset<int> called;
  for (const std::string& line : testsupport::LinesStartingWith(output, soldier + "calls ")) {
    int id = 0, other = 0;
    float delay = 0.0f;
    ASSERT_EQ(std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d calls %d for backup in %f s", &id, &other, &delay), 3)
        << line;
    EXPECT_GE(delay, 0.5f) << line;
    EXPECT_LE(delay, 1.0f) << line;
    called.insert(other);
  }
  EXPECT_EQ(called, (std::multiset<int>{12, 31, 80}));

  // Its figure at its place left of the robot as the alarm plays (176) and still at 236; by 256 it has left it
  // to fight, the ramp's top wall and the sky where it stood.
  constexpr std::uint32_t kSoldier = 0x787878, kWall = 0x685858, kSky = 0xB8D8F0;
  const struct {
    int refresh, x, y;
    std::uint32_t colour;
  } shots[] = {{176, 280, 250, kSoldier}, {176, 295, 240, kSoldier}, {176, 270, 290, kSoldier},
               {236, 280, 250, kSoldier}, {236, 295, 240, kSoldier}, {236, 270, 290, kSoldier},
               {256, 280, 250, kWall},    {256, 295, 240, kSky},     {256, 270, 290, kSky}};
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.refresh);
    tlImage picture;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(shot.refresh) + ".png", picture));
    EXPECT_EQ(picture.At(shot.x, shot.y) & 0xFFFFFF, shot.colour) << shot.x << "," << shot.y;
  }
}

}  // namespace
