// The squad searching for a player who hides behind the crate, as the headless game plays it. On a copy of the
// sample disc the squad's block (its soldiers 8 apart) stands north of the crate, turned to the player's start,
// its leader's place against the crate's north face and the second's 5.7 west of the block's middle; the
// soldiers that would crowd the player are left out, a light soldier is aware of the player only by sight or
// sound within 2 units (the whole small level lies within its usual 40), and the robot's aim point sits at 1.2,
// inside its 1.8-high body. The leader sees the player and leads the squad in; the player runs behind the crate;
// the soldiers lose him, take the find-player goal and search round themselves (the place he was last seen lies
// within 20 of each), their sight lines cut by the crate, until one walking round it sees him past it. (The
// third, the block's east corner 13 from the player's start, comes to life only as he runs and keeps to its
// place in the block.) The soldiers' sight and searches are debug lines.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace gameSquadHideRun {

// The two of the squad that search (see above).
constexpr int kSquad[] = {60, 61};
// The crate's footprint: 1.1 across, centred on (2, 4).
constexpr float kCrateMinX = 1.45f, kCrateMaxX = 2.55f, kCrateMinY = 3.45f, kCrateMaxY = 4.55f;

// The block of object `id` in the sample's creature database, from its "ObjectId" line to its closing brace.
std::string SquadHideBlock(const std::string& database, int id) {
  const std::size_t at = database.find("ObjectId:       " + std::to_string(id) + "\n");
  if (at == std::string::npos) return "";
  return database.substr(at, database.find('}', at) - at);
}

std::vector<tsDiscChange> SquadHideChanges() {
  const std::string database = ts::SampleDataFile("Levels/Sample/creature.tdb");
  std::vector<tsDiscChange> changes;
  // Left out: the generators and the soldiers standing or walking near the way (each one's "Generate" off,
  // the first "NotDefault true" of its block).
  for (const int id : {10, 20, 21, 30, 31, 50, 63, 80, 70, 71, 72, 44, 45}) {
    const std::string block = SquadHideBlock(database, id);
    const std::size_t on = block.find("NotDefault true");
    if (on == std::string::npos) continue;
    std::string off = block;
    off.replace(on, 15, "NotDefault false");
    changes.push_back({"Levels/Sample/creature.tdb", block, off});
  }
  // The squad's block round (2, 10.5), turned -135 degrees: its leader's place (2, 4.84), the others' (-3.66, 10.5)
  // and (7.66, 10.5), where they are placed.
  const struct {
    int id;
    const char* place;
  } squad[] = {{60, "2 10.5 0"}, {61, "-3.66 10.5 0"}, {62, "7.66 10.5 0"}};
  for (const auto& member : squad) {
    const std::string block = SquadHideBlock(database, member.id);
    std::istringstream lines(block);
    std::vector<std::string> fields;
    for (std::string line; std::getline(lines, line);) fields.push_back(line);
    if (fields.size() < 6) continue;
    fields[1] = "\t\tNotDefault " + std::string(member.place);
    fields[2] = "\t\tNotDefault 0.3826834 0 0 -0.9238795";
    std::string placed;
    for (const std::string& field : fields) placed += field + "\n";
    changes.push_back({"Levels/Sample/creature.tdb", block, placed});
  }
  changes.push_back({"creature.tmd", "Float \"False\" \"AwarenessRange\" 40 ", "Float \"False\" \"AwarenessRange\" 2 "});
  changes.push_back({"MetaGame.tmd", "Float \"False\" \"TargetHeight\" 3.8 ", "Float \"False\" \"TargetHeight\" 1.2 "});
  return changes;
}

// Up and a little left at a run for 31 frames: from the start (-2, 1) to behind the crate from the squad.
constexpr const char* kSquadHidePad = R"(0    0  -  128 128 64 0
31   0  -  128 128 128 128
)";

struct SquadHideSight {
  int id;
  bool sees;
  float x, y, playerX, playerY;
};

struct SquadHideSearch {
  int id;
  float x, y, toX, toY, seenX, seenY;
};

// Whether the segment from a to b crosses the crate's footprint (sampled every hundredth of its length).
bool ThroughTheCrate(float ax, float ay, float bx, float by) {
  for (int i = 0; i <= 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    const float x = ax + (bx - ax) * t, y = ay + (by - ay) * t;
    if (x > kCrateMinX && x < kCrateMaxX && y > kCrateMinY && y < kCrateMaxY) return true;
  }
  return false;
}

}  // namespace gameSquadHideRun

TEST(GameSquadHideRun, ThePlayerHidesBehindTheCrateAndTheSquadSearchesRoundWhereHeWasLastSeen) {
  using namespace gameSquadHideRun;
  tsTempDataRoot folder;
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_EQ(tsCopyDiscWithChanges(disc, folder.Folder(), SquadHideChanges()), "");
  folder.Write("hide.pad", kSquadHidePad);
  // Some 360 game frames: the hide, the search and the soldier that comes round the crate (at about refresh 426).
  const std::string command =
      ts::GameOnDiscCopyCommand(folder) + " --frames 480 --pad-script hide.pad --game-screenshot 100 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output.substr(0, 3000);

  // The squad's sight and searches in order, each with the number of searches before it.
  std::vector<SquadHideSight> sights;
  std::vector<SquadHideSearch> searches;
  std::vector<std::size_t> searchesBeforeSight;
  bool leads = false;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    SquadHideSight s{};
    SquadHideSearch f{};
    char verb[8] = {};
    if (std::sscanf(line.c_str(), "gmCreatureLightGrunt: %d at %f %f %7s", &s.id, &s.x, &s.y, verb) == 4 &&
        s.id >= 60 && s.id <= 62) {
      s.sees = std::string(verb) == "sees";
      const std::size_t at = line.rfind(" at ");
      ASSERT_EQ(std::sscanf(line.c_str() + at, " at %f %f", &s.playerX, &s.playerY), 2) << line;
      sights.push_back(s);
      searchesBeforeSight.push_back(searches.size());
    } else if (std::sscanf(line.c_str(),
                           "gmAIGoal_FindPlayer %d at %f %f searches at %f %f, the player last seen at %f %f", &f.id,
                           &f.x, &f.y, &f.toX, &f.toY, &f.seenX, &f.seenY) == 7) {
      searches.push_back(f);
    }
    leads = leads || line.rfind("gmCreatureAI.squad 60 leads squad 0 into", 0) == 0;
  }
  ASSERT_TRUE(leads) << "the leader leads the squad in";
  ASSERT_FALSE(sights.empty());
  EXPECT_EQ(sights[0].id, 60);
  EXPECT_TRUE(sights[0].sees);
  EXPECT_LT(std::hypot(sights[0].playerX + 2.0f, sights[0].playerY - 1.0f), 0.5f) << "at his start";
  EXPECT_NEAR(sights[0].x, 2.0f, 0.01f) << "from its place in the block, against the crate";
  EXPECT_NEAR(sights[0].y, 4.84f, 0.01f);
  // The leader alerts and orders the one beside it.
  EXPECT_NE(output.find("gmSquad.message 13 from 60 to 61 in "), std::string::npos);
  EXPECT_NE(output.find("gmSquad.message 7 from 60 to 61 in "), std::string::npos);

  // Where he hides: where the soldiers last knew him to be, behind the crate from the squad.
  ASSERT_FALSE(searches.empty());
  const float hideX = searches.back().seenX, hideY = searches.back().seenY;
  EXPECT_GT(hideX, kCrateMinX);
  EXPECT_LT(hideX, kCrateMaxX);
  EXPECT_LT(hideY, kCrateMinY);
  EXPECT_GT(hideY, kCrateMinY - 1.5f) << "close behind it";

  // Every soldier takes the find-player goal. Its first destination is where it stands, the place he was last
  // seen lying within 20 of it; it looks further round itself next.
  for (const int id : kSquad) {
    std::vector<SquadHideSearch> mine;
    for (const SquadHideSearch& f : searches)
      if (f.id == id) mine.push_back(f);
    ASSERT_GE(mine.size(), 2u) << id << " searches";
    // Its mode and goal change with it: to search, the find-player goal (3).
    const std::string me = "gmCreatureLightGrunt: " + std::to_string(id) + " ";
    EXPECT_TRUE(output.find(me + "mode combat -> search") != std::string::npos ||
                output.find(me + "mode patrol -> search") != std::string::npos)
        << id;
    EXPECT_NE(output.find(me + "goal "), std::string::npos);
    EXPECT_TRUE(output.find(me + "goal 1 -> 3") != std::string::npos || output.find(me + "goal 15 -> 3") != std::string::npos)
        << id;
    const SquadHideSearch& first = mine[0];
    EXPECT_LT(std::hypot(first.x - first.seenX, first.y - first.seenY), 20.0f) << id;
    EXPECT_LT(std::hypot(first.toX - first.x, first.toY - first.y), 0.5f) << id << " searches round itself first";
    // (4 or more away in space: one up the ramp's slope lies a little nearer across the ground.)
    EXPECT_GE(std::hypot(mine[1].toX - mine[1].x, mine[1].toY - mine[1].y), 3.5f) << id << " then further round";
    EXPECT_LT(std::hypot(mine[1].toX - mine[1].x, mine[1].toY - mine[1].y), 20.0f) << id;
  }

  // While he stands hidden no soldier sees him through the crate: whoever sees him there sees him past it.
  // And the squad searches a while first: every soldier twice.
  bool seenAgain = false;
  for (std::size_t i = 0; i < sights.size(); ++i) {
    const SquadHideSight& s = sights[i];
    if (!s.sees || std::hypot(s.playerX - hideX, s.playerY - hideY) > 0.05f) continue;
    EXPECT_FALSE(ThroughTheCrate(s.x, s.y, s.playerX, s.playerY)) << s.id << " at " << s.x << " " << s.y;
    if (!seenAgain) {
      EXPECT_GE(searchesBeforeSight[i], 6u) << "the search goes on a while before he is found";
    }
    seenAgain = true;
  }
  EXPECT_TRUE(seenAgain) << "a soldier searching round the crate finds him";

  // The picture while he hides: the robot's grey figure beside the crate's near face (faded, near the camera),
  // which stands against the sky on the left; the plain sky on the right.
  tlImage picture;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-100.png", picture));
  const struct {
    int x, y;
    std::uint32_t colour;
    const char* what;
  } pixels[] = {{400, 320, 0x787878, "the robot"},
                {230, 300, 0xF8F8F8, "the crate's lit edge"},
                {150, 160, 0xC0E0F8, "the crate's face over the sky"},
                {500, 100, 0xB8D8F0, "the sky"}};
  for (const auto& p : pixels)
    EXPECT_EQ(picture.At(p.x, p.y) & 0xFFFFFF, p.colour)
        << p.what << " at " << p.x << "," << p.y << ": 0x" << std::hex << (picture.At(p.x, p.y) & 0xFFFFFF);
}
