// The road's walk (tests/shell/walk.pad) played headless: the walker goes out to the ramp and up it, the
// trigger on the ramp fires once a second after it is entered, the bunker spawner it wakes lets its two
// soldiers out one after the other at its two spawn points, each walking out along its nodes under script
// control and, at its chain's end, an ordinary soldier that sees the walker and fires at him, their figures in
// the picture while the walker stands still; back down and home, the trigger stays dead, and Start + Select ends
// the game with status 0.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The sky dome as the level's fog leaves it: the fog's pale blue everywhere.
constexpr std::uint32_t kSky = 0xB8D8F0;
// The light soldiers' own figure, its grey boxes unlit: the figure's scene has no sun.
constexpr std::uint32_t kSoldier = 0x787878;
// The wall beyond the ramp's top (the level's occlusion wall), behind the walker as he stands on the ramp.
constexpr std::uint32_t kWallBeyondTheRamp = 0x685858;

// A pad script of tests/shell/.
std::string Script(const std::string& name) {
  return ts::CheckoutFile("tests/shell/" + name);
}

std::string WalkScript() {
  return Script("walk.pad");
}

// The refresh drawn last before the first line that starts with `prefix`, counted from the game's first frame
// (`start`); -1 when no such line comes.
int RefreshBefore(const std::string& output, const std::string& prefix, long start) {
  int refresh = -1;
  for (std::size_t at = 0; at < output.size();) {
    const std::size_t end = std::min(output.find('\n', at), output.size());
    const std::string line = output.substr(at, end - at);
    if (line.rfind("frame ", 0) == 0) refresh = std::atoi(line.c_str() + 6) - static_cast<int>(start);
    if (line.rfind(prefix, 0) == 0) return refresh;
    at = end + 1;
  }
  return -1;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(Road, WalkingOntoTheRampFiresTheTriggerOnceAndTheTwoCreaturesAppear) {
  const std::string script = WalkScript();
  ASSERT_FALSE(script.empty());
  // Standing on the ramp from the game's refresh 590: before the trigger fires, after the first creature, after
  // both (refreshes counted from the game's first frame, which the pad script's frames follow too).
  // The road is played twice, side by side: both runs draw the same pictures and write the same sound. Both play
  // a disc copy whose robot cannot die ("godModePlayer"): the soldiers by the ramp and the bunker's two shoot him
  // down on the ramp otherwise, before the second is out and long before the walk home.
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (const tsTempDataRoot& folder : folders) {
    EXPECT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(),
                                    {{"configs/0_defs.tmd", "\"godModePlayer\" false", "\"godModePlayer\" true"}}),
              "");
    folder.Write("walk.pad", script);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) +
                       " --frames 1800 --pad-script walk.pad --frame-hash --audio-out road.wav"
                       " --game-screenshot 601 --game-screenshot 625 --game-screenshot 740 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  std::string sounds[2];
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(statuses[run], 0) << outputs[run];
    std::ifstream in(folders[run].Folder() + "/road.wav", std::ios::binary);
    sounds[run].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string& output = outputs[0];
  const tsTempDataRoot& folder = folders[0];
  const std::vector<std::string> hashes = testsupport::LinesStartingWith(output, "frame ");
  EXPECT_GT(hashes.size(), 900u) << "the walk is played to its Start + Select";
  EXPECT_EQ(hashes, testsupport::LinesStartingWith(outputs[1], "frame "));
  EXPECT_GT(sounds[0].size(), 44u);
  EXPECT_TRUE(sounds[0] == sounds[1]) << "two runs write the same sound";
  EXPECT_EQ(Count(output, "gmCreatureTrigger: trigger "), 2) << output;
  EXPECT_EQ(Count(output, "gmCreatureTrigger: trigger 40 fires \"RampSpawn\""), 1);
  // The bunker's door closes two seconds after the walker arrives.
  EXPECT_EQ(Count(output, "gmCreatureTrigger: trigger 47 fires \"RampBunker_Finished\""), 1);
  // The navigation map loads with the level, and the trigger's event opens the sector beyond the ramp's top.
  EXPECT_EQ(Count(output,
                  "gmPathfinderManager: \"Levels/Sample/pathfinder\" version 4: 42 sectors, 73 portals, "
                  "1 listeners"),
            1);
  const std::size_t opened = output.find("gmPathfindEventListener: \"RampSpawn\" opens sector 40");
  ASSERT_NE(opened, std::string::npos) << output;
  EXPECT_LT(output.find("gmCreatureTrigger: trigger 40 fires"), opened);
  // The bunker lets one soldier out at the first spawn point; it walks out along its nodes, and only once it
  // is out (and the door has closed) does the other come at the second point and walk out in turn. Which comes
  // first is the balanced spawner's random draw: in this run 42, then 43.
  const std::string spawns = "gmCreatureSpawnerBalanced: spawner 41 spawns creature ";
  const std::size_t first = output.find(spawns + "42 at 9.00 8.00 0.00\n");
  ASSERT_NE(first, std::string::npos) << output;
  EXPECT_EQ(output.find(spawns), first) << "42 first";
  const std::size_t second = output.find(spawns + "43 at 8.50 4.00 0.00\n");
  ASSERT_NE(second, std::string::npos) << output;
  EXPECT_EQ(Count(output, spawns), 2) << "two in all";
  // Each comes to life scripted, alert and following its nodes (goal 11); at its chain's end it leaves that goal
  // for an ordinary soldier's.
  const std::size_t firstOut = output.find("gmCreatureLightGrunt: 42 goal 11 -> ");
  const std::size_t secondOut = output.find("gmCreatureLightGrunt: 43 goal 11 -> ");
  ASSERT_NE(firstOut, std::string::npos);
  ASSERT_NE(secondOut, std::string::npos);
  EXPECT_LT(first, firstOut);
  EXPECT_LT(output.find("trigger 47 fires"), second);
  EXPECT_LT(firstOut, second);
  EXPECT_LT(second, secondOut);
  // Each one's move out to its node triggers the spawner's spawn event; at the chain's end it is an ordinary
  // soldier, which triggers no more, sees the walker from its node and fires a volley at him from there.
  for (const auto& [id, spawned, out, node] :
       {std::tuple{42, first, firstOut, std::string("7.50, 6.50")}, std::tuple{43, second, secondOut, std::string("7.00, 5.00")}}) {
    SCOPED_TRACE(id);
    const std::string soldier = "gmCreatureLightGrunt: " + std::to_string(id);
    for (const char* start : {" goal 23 -> 11\n", " alert\n"}) {
      const std::size_t at = output.find(soldier + start, spawned);
      EXPECT_LT(at, out) << start;
    }
    const std::string moves = "gmAIGoal_FollowNodes: creature " + std::to_string(id) + " moves for (";
    const std::size_t move = output.find(moves, spawned);
    ASSERT_NE(move, std::string::npos);
    EXPECT_LT(move, out);
    const std::string line = moves + node + ") and triggers \"RampBunker\"\n";
    EXPECT_EQ(output.compare(move, line.size(), line), 0) << output.substr(move, 120);
    EXPECT_EQ(output.find(moves, out), std::string::npos) << "no spawn event once it is ordinary";
    std::string at = node;
    at.erase(at.find(','), 1);
    EXPECT_NE(output.find(soldier + " at " + at + " sees the player at ", out), std::string::npos);
    EXPECT_NE(output.find(soldier + " volley 1 at (" + node + ")", out), std::string::npos);
  }
  EXPECT_NE(output.find("Frame 640: port 0: \"Select\" down"), std::string::npos) << output;
  EXPECT_NE(output.find("(after calling static destructors)"), std::string::npos) << "ends through the shutdown";

  // The walker stands on the ramp facing +x, the ramp's top wall ahead. Before the first comes (601): sky on the
  // left where it will stand at its spawn point, and right of the walker where both will stand at their nodes.
  // 625: the first just out at its spawn point (left), nothing yet where the second will stand (right). 740: the
  // first gone from its spawn point to its node just left of the walker, the second at its node right of him.
  struct Shot {
    int refresh;
    int x;
    int y;
    std::uint32_t colour;
  };
  const Shot shots[] = {{601, 165, 300, kSky},      {601, 165, 380, kSky},      {601, 290, 350, kWallBeyondTheRamp},
                        {601, 300, 390, kSky},      {601, 500, 390, kSky},      {625, 165, 300, kSoldier},
                        {625, 165, 380, kSoldier},  {625, 300, 390, kSky},      {625, 500, 390, kSky},
                        {740, 165, 300, kSky},      {740, 165, 380, kSky},      {740, 290, 350, kSoldier},
                        {740, 300, 390, kSoldier},  {740, 500, 390, kSoldier},  {740, 490, 420, kSoldier}};
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.refresh);
    tlImage picture;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(shot.refresh) + ".png", picture));
    EXPECT_EQ(picture.At(shot.x, shot.y) & 0xFFFFFF, shot.colour) << shot.x << "," << shot.y;
  }
}

// The generator at the ramp's foot waits until the walker comes within its cylinder: its two grunts come once the
// walker has walked a step towards it (the walk starts at the game's refresh 120, its frame 60, and takes about
// half a second to cover that step from a stand). Each comes to life on patrol where it was placed, sees the
// walker at once, is alarmed by the sight, calls its friends for backup and goes into combat, all before refresh
// 175. Grunt 11 (at 7, 2) then stands in the picture left of the robot, where the ramp's top wall and the sky
// showed before (12, at 8, 0, stands behind the robot's figure).
TEST(Road, TheGeneratorsGruntsComeAsTheWalkerNears) {
  const std::string script = WalkScript();
  ASSERT_FALSE(script.empty());
  tsTempDataRoot folder;
  folder.Write("walk.pad", script);
  const std::string command =
      "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
      "' --no-intro --headless --frames 400 --pad-script walk.pad --frame-hash --game-screenshot 168"
      " --game-screenshot 175 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  const long start = tsGameStartRefresh(output);
  ASSERT_GE(start, 0) << output;
  // The refresh drawn last before each generation, counted from the game's first.
  std::vector<int> refreshes;
  int refresh = -1;
  for (std::size_t at = 0; at < output.size();) {
    const std::size_t end = std::min(output.find('\n', at), output.size());
    const std::string line = output.substr(at, end - at);
    if (line.rfind("frame ", 0) == 0) refresh = std::atoi(line.c_str() + 6) - static_cast<int>(start);
    if (line.rfind("gmCreatureGenerator: generator 10 brings creature ", 0) == 0) refreshes.push_back(refresh);
    at = end + 1;
  }
  ASSERT_EQ(refreshes.size(), 2u) << output;
  for (const int r : refreshes) {
    EXPECT_GT(r, 140) << "not before the walker has come a step";
    EXPECT_LT(r, 175) << "within a step of the walk's start";
  }
  // Each grunt's road from its coming: on patrol, the walker in sight from its place, the alarm, the backup calls
  // and combat, in that order and before the picture with it.
  for (const auto& [id, place] : {std::pair{11, "7.00 2.00"}, std::pair{12, "8.00 0.00"}}) {
    SCOPED_TRACE(id);
    const std::string soldier = "gmCreatureLightGrunt: " + std::to_string(id);
    std::size_t at = output.find("gmCreatureGenerator: generator 10 brings creature " + std::to_string(id) + "\n");
    ASSERT_NE(at, std::string::npos);
    for (const std::string& line : {soldier + " mode none -> patrol\n", soldier + " at " + place + " sees the player at ",
                                    soldier + " alert reaction (sees the player)\n", soldier + " calls ",
                                    soldier + " mode patrol -> combat\n"}) {
      const std::size_t next = output.find(line, at);
      ASSERT_NE(next, std::string::npos) << line;
      // The refresh drawn last before it.
      const std::size_t frame = output.rfind("\nframe ", next);
      ASSERT_NE(frame, std::string::npos);
      EXPECT_LT(std::atoi(output.c_str() + frame + 7) - start, 175) << line;
      at = next;
    }
  }
  const struct {
    int refresh;
    int x, y;
    std::uint32_t colour;
  } shots[] = {{168, 295, 240, kSky},      {168, 280, 250, kWallBeyondTheRamp}, {168, 280, 270, kWallBeyondTheRamp},
               {175, 295, 240, kSoldier}, {175, 280, 250, kSoldier},            {175, 280, 270, kSoldier}};
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.refresh);
    tlImage picture;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(shot.refresh) + ".png", picture));
    EXPECT_EQ(picture.At(shot.x, shot.y) & 0xFFFFFF, shot.colour) << shot.x << "," << shot.y;
  }
}

// The narrative grunt far out (creature 30 at 30.5, -16) waits suspended until the camera nears: tests/shell/far.pad
// walks the walker out along +x, along -y to the ground's far side and on along +x towards the grunt, and the
// grunt wakes in the frame its key (distance from the camera over its 30-unit suspension range, times the
// camera's range factor, doubled out of view) first drops below 0.99, in the walk's straight, ahead on the right,
// where the sky showed before; it stays in the picture, further right, as the walker goes on towards it.
// A suspended creature whose key is 1.01 or less also wakes in place of the farthest awake one when that one's key
// is larger: the grunts behind the camera near the start (22 at -6, 7 and 23 at -8, 3) are the farthest awake, so
// the walk turns onto its last straight where 22 goes out of range (key above 1.01) before the far grunt's key
// comes down to 1.01, and 23's key stays below the far grunt's until it is under 0.99.
// The walk plays on a disc copy without the soldiers that walk after the walker (the one beyond BoxC, the squad
// and the patrol) and without the grenade soldier, who comes at him to fight hand to hand: where the shared
// generator's draws take them they would stand in his road and hold him back.
TEST(Road, TheFarGruntWakesOnceItsKeyDropsBelow099AsTheWalkerNears) {
  const std::string script = Script("far.pad");
  ASSERT_FALSE(script.empty());
  tsTempDataRoot folder;
  std::vector<tsDiscChange> withoutFollowers;
  for (const tsDiscChange& change : tsSampleCreaturesLeftOut({50, 60, 61, 62, 63, 80})) withoutFollowers.push_back(change);
  ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(), withoutFollowers), "");
  folder.Write("far.pad", script);
  const std::string command = ts::GameOnDiscCopyCommand(folder) +
                              " --frames 1400 --pad-script far.pad --frame-hash --game-screenshot 630"
                              " --game-screenshot 650 --game-screenshot 700 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  const long start = tsGameStartRefresh(output);
  ASSERT_GE(start, 0) << output;
  const std::string wakes = "gmCreatureSystem: creature 30 resumes at key ";
  const std::vector<std::string> lines = testsupport::LinesStartingWith(output, wakes);
  ASSERT_EQ(lines.size(), 1u) << output;
  const float key = std::strtof(lines[0].c_str() + wakes.size(), nullptr);
  // Printed to three places: a key just under 0.99 prints as 0.990.
  EXPECT_LE(key, 0.99f) << lines[0];
  EXPECT_GT(key, 0.985f) << lines[0] << ": the frame it dropped below, a walk's step from 0.99";
  const int woke = RefreshBefore(output, wakes, start);
  EXPECT_GT(woke, 630) << "after the picture without it";
  EXPECT_LT(woke, 650) << "before the picture with it";
  EXPECT_EQ(output.find("into lava"), std::string::npos) << "the walk keeps off the lava patch";
  EXPECT_NE(output.find("Frame 400: port 0: \"Select\" down"), std::string::npos) << output;
  EXPECT_NE(output.find("(after calling static destructors)"), std::string::npos) << "ends through the shutdown";

  // Where the grunt stands ahead on the right once awake: sky there before; its figure after, further right as
  // the walker walks on towards it (its left side's place shows the sky again).
  const struct {
    int refresh;
    int x;
    std::uint32_t colour;
  } shots[] = {{630, 572, kSky}, {630, 576, kSky},     {650, 572, kSoldier},
               {650, 576, kSoldier}, {700, 565, kSky}, {700, 580, kSoldier}};
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.refresh);
    tlImage picture;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(shot.refresh) + ".png", picture));
    // Rows through the soldier's chest and belly, below its head and shoulders (its shoulders at about 219 at 650).
    for (const int y : {231, 237, 243}) EXPECT_EQ(picture.At(shot.x, y) & 0xFFFFFF, shot.colour) << shot.x << "," << y;
  }
}

// A grunt stands with its feet on what is under it: the one on the ramp (creature 31, 0.3 up its slope), seen over
// the walker's shoulder as the walker nears the ramp. Down its figure to the slope there is no sky: a grunt 1.5
// above its ground would show sky under its feet and the slope where its legs are.
TEST(Road, TheRampsGruntStandsWithItsFeetOnTheSlope) {
  const std::string script = WalkScript();
  ASSERT_FALSE(script.empty());
  tsTempDataRoot folder;
  folder.Write("walk.pad", script);
  const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --headless --frames 400 --pad-script walk.pad --game-screenshot 147 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  EXPECT_NE(output.find("gmCreatureSystem: creature 31 resumes at key "), std::string::npos) << output;
  // The disc's descriptions (the grunt's levels of detail among them) read without fault.
  EXPECT_EQ(output.find("Bad data"), std::string::npos) << output;
  EXPECT_NE(output.find("gmPrototypeLODDescriptionGroupDatabase: \"LodDescription_LightGrunt\" read, 3 levels"),
            std::string::npos)
      << output;
  tlImage picture;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-147.png", picture));
  // The ramp in the grunt's circle shadow, which the ecosystem's shadow texture lays under it (0xF8E8D8, the ramp
  // as the Sun lights it, without).
  constexpr std::uint32_t kShadedGround = 0x808080;
  const struct {
    int x;
    int feet;             // the figure's lowest whole row
    int ground;           // the ground's first row under it
    std::uint32_t above;  // what shows above its head: the sky, or far behind it the level's near fog post
    const char* where;
  } grunts[] = {
      {204, 306, 310, kSky, "the grunt on the ramp"},
      {210, 306, 310, 0x706868, "the grunt on the ramp"},
  };
  for (const auto& g : grunts) {
    SCOPED_TRACE(std::string(g.where) + " at x " + std::to_string(g.x));
    const auto at = [&](int y) { return picture.At(g.x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(185), g.above) << "above its head";
    EXPECT_EQ(at(g.feet - 40), kSoldier);
    EXPECT_EQ(at(g.feet), kSoldier) << "its feet";
    EXPECT_EQ(at(g.ground), kShadedGround) << "under its feet, in its circle shadow";
    for (int y = g.feet - 40; y <= g.ground + 3; ++y) {
      EXPECT_NE(at(y), kSky) << "sky at " << y;
    }
  }
}

}  // namespace
