// The sample soldier beyond BoxC as the headless game plays it (tests/game/flow/ai-walk.pad), on a disc copy
// without the squad and the sentry: the soldier sees player 0 at once past the box, reacts to the sight, calls its
// friends for backup and goes into combat; BoxC stands between it and the player's chest, so it steps out from
// behind the box, never setting foot in its footprint, to where it has a clear shot, and fires from there; and
// the run is the same twice over. Then the fighters (below).
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace soldierRuns {

// One headless game run: its output, the light soldiers' lines in order and the frame hashes.
struct SoldierRun {
  std::string output;
  std::vector<std::string> soldierLines;
  std::vector<std::string> hashes;
};

// Plays the commands side by side.
std::vector<SoldierRun> Play(const std::vector<std::string>& commands) {
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  std::vector<SoldierRun> runs(commands.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SoldierRun& run = runs[i];
    run.output = outputs[i];
    EXPECT_EQ(statuses[i], 0) << run.output.substr(0, 2000);
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("gmCreatureLightGrunt", 0) == 0) run.soldierLines.push_back(line);
    run.hashes = tsFrameHashes(run.output);
  }
  return runs;
}

}  // namespace soldierRuns

namespace aiWalkTest {

constexpr int kSoldier = 50;
// Player 0's start.
constexpr float kPlayerX = -2.0f;
constexpr float kPlayerY = 1.0f;

std::string Script() {
  return ts::CheckoutFile("tests/game/flow/ai-walk.pad");
}

using WalkRun = soldierRuns::SoldierRun;

// The squad and the sentry left out (each one's "Generate" turned off): they come up to the player and fight
// round him, in the soldier's line of fire.
std::vector<tsDiscChange> WithoutOthers() {
  std::vector<tsDiscChange> changes;
  for (const tsDiscChange& change : tsSampleCreaturesLeftOut({60, 61, 62, 63})) changes.push_back(change);
  return changes;
}

// The walk played twice, side by side, each run on a disc copy of its own.
std::vector<WalkRun> PlayTwice() {
  tsTempDataRoot folders[2];
  const std::filesystem::path disc = ts::BuiltDisc();
  std::vector<std::string> commands;
  for (const tsTempDataRoot& folder : folders) {
    EXPECT_EQ(tsCopyDiscWithChanges(disc, folder.Folder(), WithoutOthers()), "");
    folder.Write("ai-walk.pad", Script());
    // The soldier's first volley comes at refresh 1,476 or so: the grenade soldier's close-ins that find no
    // room beside the player end without a punch, and the draws he no longer makes move the light soldier's.
    commands.push_back(ts::GameOnDiscCopyCommand(folder) + " --frames 1600 --frame-hash --pad-script ai-walk.pad 2>&1");
  }
  return soldierRuns::Play(commands);
}

// Inside BoxC's footprint: centred on (0, -4), turned 45 degrees, 2 across.
bool InBoxC(float x, float y) {
  const float dx = x - 0.0f;
  const float dy = y + 4.0f;
  const float u = (dx + dy) * 0.70710678f;
  const float v = (dy - dx) * 0.70710678f;
  return std::fabs(u) < 1.0f && std::fabs(v) < 1.0f;
}

}  // namespace aiWalkTest

using namespace aiWalkTest;

// Whether the segment from a to b crosses BoxC's footprint (sampled every hundredth of its length).
bool PastBoxC(float ax, float ay, float bx, float by) {
  for (int i = 0; i <= 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    if (InBoxC(ax + (bx - ax) * t, ay + (by - ay) * t)) return true;
  }
  return false;
}

TEST(GameAIWalk, TheSoldierBeyondBoxCSeesThePlayerCallsForBackupAndStepsOutFromBehindTheBoxToFire) {
  ASSERT_FALSE(Script().empty());
  const std::vector<WalkRun> runs = PlayTwice();
  const WalkRun& first = runs[0];
  const std::string me = "gmCreatureLightGrunt: " + std::to_string(kSoldier) + " ";
  std::vector<std::string> road;
  std::vector<int> called;
  std::vector<std::pair<float, float>> volleys;
  for (const std::string& line : first.soldierLines) {
    if (line.rfind(me, 0) != 0) continue;
    const std::string rest = line.substr(me.size());
    int to = 0, n = 0;
    float x = 0.0f, y = 0.0f, delay = 0.0f;
    if (std::sscanf(rest.c_str(), "calls %d for backup in %f s", &to, &delay) == 2) {
      EXPECT_EQ(road.size(), 4u) << "with its alarm: " << line;
      EXPECT_GE(delay, 0.5f) << line;
      EXPECT_LE(delay, 1.0f) << line;
      called.push_back(to);
    } else if (std::sscanf(rest.c_str(), "volley %d at (%f, %f)", &n, &x, &y) == 3) {
      volleys.emplace_back(x, y);
    } else {
      road.push_back(rest);
    }
  }
  // Where it stands BoxC hides the player's chest from it, but it sees him over the box at once.
  EXPECT_TRUE(PastBoxC(1.5f, -7.5f, kPlayerX, kPlayerY));
  const std::vector<std::string> expected = {"mode none -> patrol",
                                             "goal 23 -> 0",
                                             "at 1.50 -7.50 sees the player at -2.00 1.00",
                                             "alert reaction (sees the player)",
                                             "mode patrol -> combat",
                                             "goal 0 -> 1",
                                             "alert"};
  EXPECT_EQ(road, expected);
  // Its friends within reach, the medium soldier among them: never the left-out squad or sentry.
  EXPECT_GE(called.size(), 2u);
  for (int to : called) EXPECT_TRUE(to != 60 && to != 61 && to != 62 && to != 63) << to;
  EXPECT_NE(std::find(called.begin(), called.end(), 80), called.end()) << "the medium soldier";
  // It fires from a place of its own beside the box, some way from where it stood, the player in clear view.
  ASSERT_FALSE(volleys.empty()) << first.output.substr(0, 3000);
  const auto [x, y] = volleys.front();
  EXPECT_FALSE(InBoxC(x, y));
  EXPECT_GT(std::hypot(x - 1.5f, y + 7.5f), 2.0f) << "it stepped out";
  EXPECT_LT(std::fabs(y + 4.0f), 2.0f) << "beside the box's side";
  EXPECT_GT(x, 1.4f) << "east of it";
  EXPECT_FALSE(PastBoxC(x, y, kPlayerX, kPlayerY)) << "a clear shot from " << x << " " << y;

  const WalkRun& second = runs[1];
  EXPECT_EQ(first.soldierLines, second.soldierLines);
  EXPECT_EQ(first.hashes, second.hashes);
  EXPECT_FALSE(first.hashes.empty());
}

// The sample soldiers fighting as the headless game plays it: on a copy of the sample disc two light soldiers
// are placed to fight, the one beyond BoxC (moved east of the player) and one of the sector generator's (moved
// south-west of him), each where no box stands between it and the player's chest: the soldiers aim at the
// robot's target point, 1.2 up in its 1.8-high body, and from their own places the 1-high BoxB and the 2-high
// BoxC beside his start cover it. The player stands at his start. Each sees him at once, reacts to the sight,
// calls its friends near by for backup (each call half a second to a second on), goes from patrol to combat,
// takes the attack goal and fires volleys of its looping attack from where it stands (a debug line a volley,
// with where it stands); and the run is the same twice over.
namespace gameFightTest {

// The two soldiers' placements as the sample level has them, and moved and placed to fight.
const tsDiscChange kFighters[] = {
    {"Levels/Sample/creature.tdb",
     "ObjectId:       50\n\t\tNotDefault 1.5 -7.5 0\n\t\tNotDefault 0.7071068 0 0 0.7071068\n\t\tNotDefault true\n"
     "\t\tDefault\n\t\tNotDefault 1\n",
     "ObjectId:       50\n\t\tNotDefault 4 5 0\n\t\tNotDefault 0.7071068 0 0 0.7071068\n\t\tNotDefault true\n"
     "\t\tDefault\n\t\tNotDefault 2\n"},
    {"Levels/Sample/creature.tdb",
     "ObjectId:       23\n\t\tNotDefault -8 3 0\n\t\tDefault\n\t\tNotDefault false\n\t\tDefault\n\t\tDefault\n",
     "ObjectId:       23\n\t\tNotDefault -8 -1 0\n\t\tDefault\n\t\tNotDefault false\n\t\tDefault\n\t\tNotDefault 2\n"},
};

// For the volleys, the soldier from beyond BoxC stands east of the player instead, level with him and as far
// from him as the one in the west, BoxA south of the line between them: it has a shot from where it stands, so
// its first volley comes early in the run whether the shared generator's draws make it hold or move. (Placed
// beyond BoxA, its first shot waited on where those draws took it, past the run's end with some sequences.)
const tsDiscChange kFighterEast = {
    "Levels/Sample/creature.tdb",
    "ObjectId:       50\n\t\tNotDefault 1.5 -7.5 0\n\t\tNotDefault 0.7071068 0 0 0.7071068\n\t\tNotDefault true\n"
    "\t\tDefault\n\t\tNotDefault 1\n",
    "ObjectId:       50\n\t\tNotDefault 4 1 0\n\t\tNotDefault 0.7071068 0 0 0.7071068\n\t\tNotDefault true\n"
    "\t\tDefault\n\t\tNotDefault 2\n"};

using FightRun = soldierRuns::SoldierRun;

std::vector<FightRun> PlayFightTwice() {
  tsTempDataRoot folders[2];
  const std::filesystem::path disc = ts::BuiltDisc();
  std::vector<std::string> commands;
  for (const tsTempDataRoot& folder : folders) {
    EXPECT_EQ(tsCopyDiscWithChanges(disc, folder.Folder(), {kFighterEast, kFighters[1]}), "");
    // The soldier in the east fires its first volley some 110 to 240 refreshes into the game.
    commands.push_back(ts::GameOnDiscCopyCommand(folder) + " --frames 700 --frame-hash 2>&1");
  }
  return soldierRuns::Play(commands);
}

}  // namespace gameFightTest

using namespace gameFightTest;

TEST(GameFight, TheFightersSeeThePlayerCallForBackupAndFireVolleysFromWhereTheyStand) {
  const std::vector<FightRun> runs = PlayFightTwice();
  const FightRun& first = runs[0];
  std::map<int, int> volleys;
  std::map<int, std::size_t> alerted;
  // The two placed fighters' roads: their lines other than volleys and backup calls, in order, each the part
  // after the soldier's id.
  std::map<int, std::vector<std::string>> road;
  std::map<int, int> calls;
  for (std::size_t i = 0; i < first.soldierLines.size(); ++i) {
    const std::string& line = first.soldierLines[i];
    int id = 0, count = 0, to = 0, at = 0;
    float x = 0.0f, y = 0.0f, delay = 0.0f;
    if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d %n", &id, &at) != 1) continue;
    const std::string rest = line.substr(static_cast<std::size_t>(at));
    // Alarmed: by its own sight of the player, or (a squad's member) by its leader's orders.
    if (rest.rfind("alert reaction", 0) == 0 || rest == "alert") alerted.emplace(id, i);
    if (std::sscanf(rest.c_str(), "volley %d at (%f, %f)", &count, &x, &y) == 3) {
      // Every soldier fights once alarmed, by the sight of the player or a friend's call.
      ASSERT_TRUE(alerted.count(id) != 0) << "after its alarm: " << line;
      if (id == 50 || id == 23) {
        // From where it was placed.
        EXPECT_NEAR(x, id == 50 ? 4.0f : -8.0f, 0.01f) << line;
        EXPECT_NEAR(y, id == 50 ? 1.0f : -1.0f, 0.01f) << line;
        const float d = std::hypot(x - kPlayerX, y - kPlayerY);
        EXPECT_GT(d, 3.0f) << line;
        EXPECT_LT(d, 12.0f) << "round the player: " << line;
      }
      ++volleys[id];
    } else if (std::sscanf(rest.c_str(), "calls %d for backup in %f s", &to, &delay) == 2) {
      EXPECT_GE(delay, 0.5f) << line;
      EXPECT_LE(delay, 1.0f) << line;
      EXPECT_NE(to, id) << line;
      if (id == 50 || id == 23) {
        ++calls[id];
        EXPECT_EQ(road[id].size(), 4u) << "the calls come with its alarm: " << line;
      }
    } else if (id == 50 || id == 23) {
      road[id].push_back(rest);
    }
  }
  const std::vector<std::string> east = {"mode none -> patrol",
                                         "goal 23 -> 0",
                                         "at 4.00 1.00 sees the player at -2.00 1.00",
                                         "alert reaction (sees the player)",
                                         "mode patrol -> combat",
                                         "goal 0 -> 1",
                                         "alert"};
  const std::vector<std::string> west = {"mode none -> patrol",
                                         "goal 23 -> 0",
                                         "at -8.00 -1.00 sees the player at -2.00 1.00",
                                         "alert reaction (sees the player)",
                                         "mode patrol -> combat",
                                         "goal 0 -> 1",
                                         "alert"};
  ASSERT_GE(road[50].size(), east.size());
  ASSERT_GE(road[23].size(), west.size());
  EXPECT_EQ(std::vector<std::string>(road[50].begin(), road[50].begin() + 7), east);
  EXPECT_EQ(std::vector<std::string>(road[23].begin(), road[23].begin() + 7), west);
  EXPECT_EQ(road[50].size(), east.size()) << "it stays in combat";
  EXPECT_EQ(road[23].size(), west.size()) << "it stays in combat";
  EXPECT_GE(calls[50], 1);
  EXPECT_GE(calls[23], 1);
  EXPECT_GE(volleys[23], 2) << "the one in the west fires again and again";
  EXPECT_GE(volleys[50], 2) << "the one in the east fires again and again";

  const FightRun& second = runs[1];
  EXPECT_EQ(first.soldierLines, second.soldierLines);
  EXPECT_EQ(first.hashes, second.hashes);
  EXPECT_FALSE(first.hashes.empty());
}

// The same fight as the player sees it (tests/game/flow/fight-look.pad): he turns the camera back past him,
// while the soldier standing from the start in the west fires at him. At game frame 250, just before one of that
// soldier's volleys, a soldier that has seen him stands in the picture right of the player, the sky round it. The
// disc copy places two more where the camera looks (the one a generator brings north of the player, the sentry
// from the ramp north-east of him) and leaves out the squad and the patrol. The one from the north comes up to
// the player's side to fight him from close by, south-east of him, out of the picture: where it stood on the
// left, the sky.
namespace gameFightPictureTest {

constexpr int kFightPictureFrame = 250;
constexpr std::uint32_t kFightPictureSoldier = 0xF8F8F8;
constexpr std::uint32_t kFightPictureSky = 0xB8D8F0;

std::string FightLookScript() {
  return ts::CheckoutFile("tests/game/flow/fight-look.pad");
}

std::vector<tsDiscChange> FightAsSeen() {
  std::vector<tsDiscChange> changes = {
      kFighterEast,
      kFighters[1],
      {"Levels/Sample/creature.tdb", "ObjectId:       22\n\t\tNotDefault -6 7 0\n",
       "ObjectId:       22\n\t\tNotDefault -2 5 0\n"},
      {"Levels/Sample/creature.tdb", "ObjectId:       31\n\t\tNotDefault 5.6 3.2 0.3\n",
       "ObjectId:       31\n\t\tNotDefault 3 7 0\n"}};
  for (const tsDiscChange& change : tsSampleCreaturesLeftOut({60, 61, 62, 63})) changes.push_back(change);
  return changes;
}

}  // namespace gameFightPictureTest

TEST(GameFight, TurnedToTheWestTheCameraShowsTheSoldiersFiringRoundThePlayer) {
  using namespace gameFightPictureTest;
  ASSERT_FALSE(FightLookScript().empty());
  tsTempDataRoot folder;
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_EQ(tsCopyDiscWithChanges(disc, folder.Folder(), FightAsSeen()), "");
  folder.Write("fight-look.pad", FightLookScript());
  const std::string command = ts::GameOnDiscCopyCommand(folder) + " --frames 640 --frame-hash " +
                              "--pad-script fight-look.pad --game-screenshot " + std::to_string(kFightPictureFrame) +
                              " 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output.substr(0, 2000);

  // The volleys of the soldier in the west, by game frame: one falls within twelve frames of the picture (they
  // come every 33 frames or so, at 221 and 254 about it).
  const long start = tsGameStartRefresh(output);
  ASSERT_GE(start, 0);
  long refresh = -1;
  std::vector<long> volleyFrames;
  std::vector<std::pair<float, float>> closeBy;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    long n = 0;
    int id = 0, count = 0;
    float x = 0.0f, y = 0.0f;
    if (std::sscanf(line.c_str(), "frame %ld hash", &n) == 1) {
      refresh = n;
    } else if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d volley %d at (%f, %f)", &id, &count, &x, &y) == 4) {
      if (id == 23) volleyFrames.push_back((refresh - start) / 2);
      if (id == 22) closeBy.emplace_back(x, y);
    }
  }
  // The one from the north fires from beside the player, 1.9 from him.
  ASSERT_FALSE(closeBy.empty()) << output.substr(0, 3000);
  for (const auto& [x, y] : closeBy) {
    EXPECT_NEAR(x, -0.48f, 0.01f);
    EXPECT_NEAR(y, -0.28f, 0.01f);
  }
  ASSERT_GE(volleyFrames.size(), 3u) << output.substr(0, 3000);
  bool firing = false;
  for (long f : volleyFrames) firing = firing || std::labs(f - kFightPictureFrame) <= 12;
  EXPECT_TRUE(firing) << "a volley by the picture's frame: " << ::testing::PrintToString(volleyFrames);

  tlImage picture;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(kFightPictureFrame) + ".png", picture));
  const struct {
    int x, y;
    std::uint32_t rgb;
    const char* what;
  } cases[] = {
      // Where the soldier from the north stood, before it came up to the player's side: the sky, the ground below.
      {240, 300, kFightPictureSky, "sky where the soldier on the left stood"},
      {240, 320, kFightPictureSky, "sky where the soldier on the left stood"},
      {250, 370, 0xF8E8D8, "the ground below"},
      {170, 205, kFightPictureSky, "sky"},
      {276, 240, kFightPictureSky, "sky"},
      // Beyond it the shield's dome on the north edge, its membrane faint over the sky.
      {310, 240, 0xB0D8F8, "the shield's dome"},
      {520, 250, kFightPictureSoldier, "the soldier on the right: head"},
      {520, 290, kFightPictureSoldier, "the soldier on the right: body"},
      {525, 310, kFightPictureSoldier, "the soldier on the right: legs"},
      {490, 290, kFightPictureSky, "sky left of him"},
      {560, 240, kFightPictureSky, "sky right of him"},
      {520, 215, kFightPictureSky, "sky over his head"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(picture.At(c.x, c.y) & 0xFFFFFF, c.rgb)
        << c.what << " at " << c.x << "," << c.y << ": " << std::hex << (picture.At(c.x, c.y) & 0xFFFFFF);
}
