// The sample level's squad as the headless game plays it: three soldiers stand in a block round their leader
// (a quarter turn left, 8 apart); one of them sees the player and tells its leader it is alert; the leader leads
// the squad into combat, alerts the others and orders the attack (its messages are debug lines); each goes from
// patrol to combat and takes the attack goal; the leader comes most of the way up to the player and fires its
// volleys from there, the second from part of the way, the third from its place in the block; the lone sentry at its node
// sees him too, calls its friends for backup and fires from its node; and the run is the same twice over.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace gameSquadTest {

constexpr int kLeader = 60;
constexpr int kMembers[] = {60, 61, 62};
constexpr float kPlayerX = -2.0f;
constexpr float kPlayerY = 1.0f;

struct SquadRun {
  std::string output;
  std::vector<std::string> lines;  // the squad's and the soldiers' lines, in order
};

SquadRun Play() {
  tsTempDataRoot folder;
  const std::string command =
      "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --no-intro --headless --frames 1000 2>&1";
  SquadRun run;
  EXPECT_EQ(testsupport::RunCommand(command, run.output), 0) << run.output.substr(0, 2000);
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("gmSquad", 0) == 0 || line.rfind("gmCreatureAI.", 0) == 0 ||
        line.rfind("gmCreatureLightGrunt: 6", 0) == 0)
      run.lines.push_back(line);
  return run;
}

bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) return true;
  return false;
}

// The index of the first line that starts with `prefix`, or the count of lines.
std::size_t First(const std::vector<std::string>& lines, const std::string& prefix) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(prefix, 0) == 0) return i;
  return lines.size();
}

TEST(GameSquad, TheSquadFormsUpIsAlertedAndFightsItsLeaderFiringFromMostOfTheWayToThePlayer) {
  const SquadRun first = Play();
  ASSERT_NE(first.output.find("gmSquadManager: squad 0 of 3"), std::string::npos) << first.output.substr(0, 3000);

  // Where each soldier first sees the player, and where it fires its volleys from, in order.
  std::map<int, std::pair<float, float>> sight;
  std::map<int, std::vector<std::pair<float, float>>> volleys;
  for (const std::string& line : first.lines) {
    int id = 0, n = 0;
    float x = 0.0f, y = 0.0f, px = 0.0f, py = 0.0f;
    if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d at %f %f sees the player at %f %f", &id, &x, &y, &px,
                    &py) == 5) {
      sight.emplace(id, std::make_pair(x, y));
      EXPECT_NEAR(px, kPlayerX, 0.01f) << line;
      EXPECT_NEAR(py, kPlayerY, 0.01f) << line;
    } else if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d volley %d at (%f, %f)", &id, &n, &x, &y) == 4) {
      volleys[id].emplace_back(x, y);
    }
  }
  for (int id : kMembers) ASSERT_EQ(sight.count(id), 1u) << id << " sees the player";
  for (int id : kMembers) ASSERT_FALSE(volleys[id].empty()) << id << " fires";
  // The block of three turned to +y: the second at the leader's right (+8 in x) where both see the player; the
  // third behind (-8 in y), where it fires from.
  const auto leader = sight[kLeader];
  EXPECT_NEAR(sight[61].first - leader.first, 8.0f, 0.01f);
  EXPECT_NEAR(sight[61].second - leader.second, 0.0f, 0.01f);
  EXPECT_NEAR(volleys[62].front().first - leader.first, 0.0f, 0.01f);
  EXPECT_NEAR(volleys[62].front().second - leader.second, -8.0f, 0.01f);

  // A member sees the player first and tells its leader; the leader leads the squad in, alerts both others
  // (message 13) and orders the attack (message 7).
  const std::size_t told = First(first.lines, "gmCreatureAI.squad 62 tells its leader 60 it is alert");
  const std::size_t lead = First(first.lines, "gmCreatureAI.squad 60 leads squad 0 into combat");
  ASSERT_LT(told, first.lines.size());
  EXPECT_LT(told, lead);
  for (int member : {61, 62}) {
    const std::string to = " to " + std::to_string(member) + " in ";
    const std::size_t alert = First(first.lines, "gmSquad.message 13 from 60" + to);
    const std::size_t attack = First(first.lines, "gmSquad.message 7 from 60" + to);
    EXPECT_LT(lead, alert) << member << " is alerted";
    EXPECT_LT(alert, attack) << member << " is ordered to attack";
    ASSERT_LT(attack, first.lines.size()) << member;
    // Each goes from patrol to combat with the attack goal only after the leader's orders.
    const std::string me = "gmCreatureLightGrunt: " + std::to_string(member) + " ";
    EXPECT_LT(attack, First(first.lines, me + "mode patrol -> combat")) << member;
    EXPECT_LT(attack, First(first.lines, me + "goal 15 -> 1")) << member;
    EXPECT_LT(First(first.lines, me + "goal 15 -> 1"), First(first.lines, me + "volley 1 ")) << member;
  }
  EXPECT_LT(lead, First(first.lines, "gmCreatureLightGrunt: 60 mode patrol -> combat"));
  EXPECT_LT(First(first.lines, "gmCreatureLightGrunt: 60 goal 0 -> 1"), First(first.lines, "gmCreatureLightGrunt: 60 volley 1 "));
  // No member of the squad calls for backup on its own: its leader's orders are the alarm.
  for (int id : kMembers) EXPECT_FALSE(Has(first.lines, "gmCreatureLightGrunt: " + std::to_string(id) + " calls ")) << id;

  // The leader fires from most of the way up to the player (some 6 from him; the grenade soldier's draws, which
  // the generator shares, place it); the second from nearer than it saw him, the third from its place.
  const float seenLeader = std::hypot(leader.first - kPlayerX, leader.second - kPlayerY);
  for (const auto& [x, y] : volleys[kLeader]) {
    EXPECT_LT(std::hypot(x - kPlayerX, y - kPlayerY), 7.0f) << x << " " << y;
    EXPECT_LT(std::hypot(x - kPlayerX, y - kPlayerY), seenLeader - 5.0f) << x << " " << y;
  }
  const float seen61 = std::hypot(sight[61].first - kPlayerX, sight[61].second - kPlayerY);
  EXPECT_LT(std::hypot(volleys[61].front().first - kPlayerX, volleys[61].front().second - kPlayerY), seen61 - 2.0f);

  // The lone sentry sees the player from its node, reacts to the sight, calls friends for backup and fires from
  // there.
  const std::vector<std::string> sentry = {"gmCreatureLightGrunt: 63 at -6.00 -6.00 sees the player at -2.00 1.00",
                                           "gmCreatureLightGrunt: 63 alert reaction (sees the player)"};
  const std::size_t seen = First(first.lines, sentry[0]);
  ASSERT_LT(seen, first.lines.size());
  EXPECT_LT(seen, First(first.lines, sentry[1]));
  EXPECT_LT(First(first.lines, sentry[1]), First(first.lines, "gmCreatureLightGrunt: 63 calls "));
  EXPECT_LT(First(first.lines, "gmCreatureLightGrunt: 63 calls "), First(first.lines, "gmCreatureLightGrunt: 63 mode patrol -> combat"));
  ASSERT_FALSE(volleys[63].empty());
  for (const auto& [x, y] : volleys[63]) {
    EXPECT_NEAR(x, -6.0f, 0.01f);
    EXPECT_NEAR(y, -6.0f, 0.01f);
  }

  const SquadRun second = Play();
  EXPECT_EQ(first.lines, second.lines);
}

}  // namespace gameSquadTest

// Undisturbed, the squad sets off on its leader's patrol: on a copy of the sample disc whose light soldiers
// notice nothing beyond their sight (an awareness range of 3 in place of 40), so that the squad, standing behind
// the player, does not notice him at once, the leader walks for the first node of the ring (node 1 at (2.5, 6.5))
// and the other two for their places in the block round where it goes, all before any of them is alert.
namespace gameSquadPatrolTest {

const tsDiscChange kNarrowAwareness = {"creature.tmd", "Float \"False\" \"AwarenessRange\" 40",
                                       "Float \"False\" \"AwarenessRange\" 3"};

struct Walk {
  int id;
  float fromX, fromY, toX, toY;
};

}  // namespace gameSquadPatrolTest

TEST(GameSquad, UndisturbedTheLeaderWalksForTheRingsFirstNodeAndTheOthersForTheirPlacesInTheBlock) {
  using namespace gameSquadPatrolTest;
  tsTempDataRoot folder;
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_EQ(tsCopyDiscWithChanges(disc, folder.Folder(), {kNarrowAwareness}), "");
  const std::string command = ts::GameOnDiscCopyCommand(folder) + " --frames 200 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output.substr(0, 2000);
  std::vector<Walk> walks;
  bool alerted = false;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("gmCreatureAI.squad ", 0) == 0) alerted = true;
    Walk w{};
    if (std::sscanf(line.c_str(), "gmSquad.patrol %d walks from (%f, %f) to (%f, %f)", &w.id,
                    &w.fromX, &w.fromY, &w.toX, &w.toY) == 5) {
      EXPECT_FALSE(alerted) << "a patrol walk before the squad is disturbed: " << line;
      walks.push_back(w);
    }
  }
  std::map<int, Walk> first;
  for (const Walk& w : walks) first.emplace(w.id, w);
  ASSERT_EQ(first.size(), 3u) << output.substr(0, 3000);
  // Each sets off from its place in the block: the squad, none of it yet active as the level starts, is put
  // into its formation round the leader's placement (-7.5, 5.5), four out on each axis, the leader too.
  EXPECT_NEAR(first[60].fromX, -11.5f, 0.01f);
  EXPECT_NEAR(first[60].fromY, 9.5f, 0.01f);
  EXPECT_NEAR(first[61].fromX, -3.5f, 0.01f);
  EXPECT_NEAR(first[61].fromY, 9.5f, 0.01f);
  EXPECT_NEAR(first[62].fromX, -11.5f, 0.01f);
  EXPECT_NEAR(first[62].fromY, 1.5f, 0.01f);
  // The leader heads for node 1 (its place in the block drawn in to the node's sector); the others for places
  // beside it, apart from each other.
  EXPECT_LT(std::hypot(first[60].toX - 2.5f, first[60].toY - 6.5f), 2.5f);
  for (int member : {61, 62}) {
    const float d = std::hypot(first[member].toX - first[60].toX, first[member].toY - first[60].toY);
    EXPECT_GT(d, 0.5f) << member;
    EXPECT_LT(d, 3.5f) << member;
  }
  EXPECT_GT(std::hypot(first[61].toX - first[62].toX, first[61].toY - first[62].toY), 0.5f);
}

// Left alone, the squad walks its leader's whole ring: on a copy of the sample disc whose light soldiers notice
// the player only close by (an awareness range of 3, a visible range of 4), with the player brought in at
// (-2, -5), south of the ring, facing it (so that the squad stays in the camera's view and near enough not to be
// suspended), and without the soldiers that would fight him there (the sentry, the one on the ramp, the one
// beyond BoxC and the medium soldier), the leader walks from node to node round the ring (node 1 at (2.5, 6.5),
// node 2 at (7, 4.5), node 3 at (7, 7.5)), back to node 1 and sets off for node 2 again, each walk starting where
// the last one ended, and with each of his walks the other two take places of their own in the block round where
// he goes and get there (a place at the map's edge drawn in to stay on the map; the third soldier's place by
// node 1 drawn in to the corner of its sector beside the crate, which his body still fits, and which he reaches
// coming back from the east); none of them is ever alerted. A long run: some 3,400 refreshes.
namespace gameSquadLoopTest {

struct LoopWalk {
  int id;
  float fromX, fromY, toX, toY;
};

std::vector<tsDiscChange> LeftAlone() {
  std::vector<tsDiscChange> changes = {
      {"creature.tmd", "Float \"False\" \"AwarenessRange\" 40", "Float \"False\" \"AwarenessRange\" 3"},
      {"creature.tmd", "Integer \"False\" \"VisibleRange\" 100", "Integer \"False\" \"VisibleRange\" 4"},
      // The squad is put into its block round its leader's placement as the level starts, which puts the leader
      // and one other outside the camera's view, where the creature system doubles their distance and would
      // suspend them: the light soldiers are suspended only beyond 60 here, not 30.
      {"creature.tmd", "Float \"False\" \"SuspensionRange\" 30", "Float \"False\" \"SuspensionRange\" 60"},
      // The warp gate the player comes through stands 14 behind his start, turned as he is: here 45 degrees.
      {"Levels/Sample/creature.tdb", "ObjectId:       46\n\t\tNotDefault -16 1 0\n\t\tNotDefault 1 0 0 0",
       "ObjectId:       46\n\t\tNotDefault -11.899495 -14.899495 0\n\t\tNotDefault 0.9238795 0 0 0.3826834"}};
  const char* away[] = {"ObjectId:       31\n\t\tNotDefault 5.6 3.2 0.3\n\t\tDefault\n\t\tNotDefault ",
                        "ObjectId:       50\n\t\tNotDefault 1.5 -7.5 0\n\t\tNotDefault 0.7071068 0 0 0.7071068\n"
                        "\t\tNotDefault ",
                        "ObjectId:       63\n\t\tNotDefault -6 -6 0\n\t\tNotDefault 0.7071068 0 0 -0.7071068\n"
                        "\t\tNotDefault ",
                        "ObjectId:       80\n\t\tNotDefault 4 -7 0\n\t\tNotDefault 0.7071068 0 0 0.7071068\n"
                        "\t\tNotDefault "};
  for (const char* head : away)
    changes.push_back({"Levels/Sample/creature.tdb", std::string(head) + "true", std::string(head) + "false"});
  // Nor the two soldiers placed beside the ring for its sector generators (22 and 23): they come to life by
  // it, and one of them takes node 3 for its own patrol; the leader, finding it taken, would turn back to node 1.
  const std::string text = ts::SampleDataFile("Levels/Sample/creature.tdb");
  for (const char* head : {"\t~CreatureLightGrunt\n\t{\n\t\tObjectId:       22\n",
                           "\t~CreatureLightGrunt\n\t{\n\t\tObjectId:       23\n"}) {
    const std::size_t at = text.find(head);
    const std::size_t end = at == std::string::npos ? at : text.find("\n\t}\n", at);
    changes.push_back({"Levels/Sample/creature.tdb",
                       end == std::string::npos ? std::string(head) : text.substr(at, end + 4 - at), ""});
  }
  return changes;
}

}  // namespace gameSquadLoopTest

TEST(GameSquad, LeftAloneTheLeaderWalksTheWholeRingWithTheOthersInTheBlockRoundHim) {
  using namespace gameSquadLoopTest;
  tsTempDataRoot folder;
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_EQ(tsCopyDiscWithChanges(disc, folder.Folder(), LeftAlone()), "");
  const std::string command = ts::GameOnDiscCopyCommand(folder) + " --frames 3400 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output.substr(0, 2000);
  ASSERT_NE(output.find("gmMorphonCreature: arrives through warp gate 0 at (-2.00, -5.00, 0.00) heading 45.0"), std::string::npos)
      << output.substr(0, 3000);

  std::map<int, std::vector<LoopWalk>> walks;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    for (const char* alert : {"gmCreatureAI.squad ", "gmSquad.message ", "gmCreatureLightGrunt 60 ",
                              "gmCreatureLightGrunt 61 ", "gmCreatureLightGrunt 62 "})
      EXPECT_NE(line.rfind(alert, 0), 0u) << "the squad is never disturbed: " << line;
    LoopWalk w{};
    if (std::sscanf(line.c_str(), "gmSquad.patrol %d walks from (%f, %f) to (%f, %f)", &w.id,
                    &w.fromX, &w.fromY, &w.toX, &w.toY) == 5)
      walks[w.id].push_back(w);
  }
  // The leader's walks: to node 1, node 2, node 3, node 1 and node 2 again in turn (each place in the block
  // drawn in to the node's sector), each from where the last one ended.
  const struct {
    float x, y;
  } nodes[] = {{2.5f, 6.5f}, {7.0f, 4.5f}, {7.0f, 7.5f}, {2.5f, 6.5f}, {7.0f, 4.5f}};
  std::vector<LoopWalk> leader = walks[60];
  ASSERT_GE(leader.size(), std::size(nodes)) << output.substr(0, 3000);
  leader.resize(std::size(nodes));
  // He sets off from his place in the block round his placement (-7.5, 5.5).
  EXPECT_NEAR(leader[0].fromX, -11.5f, 0.01f);
  EXPECT_NEAR(leader[0].fromY, 9.5f, 0.01f);
  for (std::size_t i = 0; i < leader.size(); ++i) {
    EXPECT_LT(std::hypot(leader[i].toX - nodes[i].x, leader[i].toY - nodes[i].y), 2.5f) << "walk " << i;
    // Round the ring, he makes for the same places as the first time.
    if (i >= 3) {
      EXPECT_NEAR(leader[i].toX, leader[i - 3].toX, 0.01f) << "walk " << i;
      EXPECT_NEAR(leader[i].toY, leader[i - 3].toY, 0.01f) << "walk " << i;
    }
  }
  // The others: a walk of their own with each of the leader's, to a place beside where he goes and apart from
  // each other's, the same place each time he makes for the same node.
  for (int member : {61, 62}) {
    ASSERT_EQ(walks[member].size(), walks[60].size()) << member;
    walks[member].resize(leader.size());
  }
  walks[60] = leader;
  for (std::size_t i = 0; i < leader.size(); ++i) {
    for (int member : {61, 62}) {
      const LoopWalk& w = walks[member][i];
      const float d = std::hypot(w.toX - leader[i].toX, w.toY - leader[i].toY);
      EXPECT_GT(d, 0.5f) << member << " walk " << i;
      EXPECT_LT(d, 3.5f) << member << " walk " << i;
      if (i >= 3) {
        EXPECT_NEAR(w.toX, walks[member][i - 3].toX, 0.01f) << member << " walk " << i;
        EXPECT_NEAR(w.toY, walks[member][i - 3].toY, 0.01f) << member << " walk " << i;
      }
    }
    EXPECT_GT(std::hypot(walks[61][i].toX - walks[62][i].toX, walks[61][i].toY - walks[62][i].toY), 0.5f) << i;
  }
  // Every one of them gets where it was going: each next walk sets off where the last one aimed. Only the others'
  // first walks may end short: they set out from wherever the soldiers stood, and the leader's next walk (after his
  // one-second wait at node 1) takes over a soldier's plan while he is still on his way; the third soldier,
  // placed farthest off, is then a little over a body's length short, still walking.
  for (int id : {60, 61, 62}) {
    for (std::size_t i = 1; i < walks[id].size(); ++i) {
      const LoopWalk& last = walks[id][i - 1];
      const LoopWalk& next = walks[id][i];
      EXPECT_LT(std::hypot(next.fromX - last.toX, next.fromY - last.toY), i == 1 && id != 60 ? 1.5f : 0.1f)
          << id << " walk " << i << " sets off from (" << next.fromX << ", " << next.fromY << "), the last aimed at ("
          << last.toX << ", " << last.toY << ")";
    }
  }
}
