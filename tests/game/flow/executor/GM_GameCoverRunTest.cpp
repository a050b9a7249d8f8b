// The sample's grenade soldier (80) as the headless game plays it (tests/game/flow/cover-run.pad): on a copy
// of the sample disc without the soldiers that would crowd the player (the squad, the sentry, the one on the
// ramp, the one beyond BoxC, the generator's pair and the far one), the player walks back and stands west of
// BoxC, then turns the camera to look past his right side. Placed to patrol, the soldier is alarmed and fights;
// its riot shield stands the whole run, so it never takes the cover goal for the row of cover points bent round
// the box, and with the player within ten of it it takes its melee goal by turns with its attack (a close-in
// that finds no room to stop beside the player takes the punch it was to end with along, so the soldier no
// longer stands punching the air between volleys). Its modes, goals, cover states and a shield's break are
// debug lines; the first picture shows the player alone
// against sky and ground. A long run: some 1,300 refreshes.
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
#include <sstream>
#include <string>
#include <vector>

namespace gameCoverRunTest {

// The soldiers left out: each one's "Generate" turned off.
std::vector<tsDiscChange> WithoutCrowd() {
  std::vector<tsDiscChange> changes;
  for (const tsDiscChange& change : tsSampleCreaturesLeftOut({31, 50, 60, 61, 62, 63, 30})) changes.push_back(change);
  // The generator at the ramp's foot, which brings its pair when the player comes near, and the two sectors
  // of the grunts standing north-west.
  const char* generators[] = {"NotDefault 2 11 12", "NotDefault 1 22\n\t\tNotDefault 21",
                              "NotDefault 1 23\n\t\tDefault"};
  for (const char* links : generators)
    changes.push_back({"Levels/Sample/creature.tdb", std::string(links) + "\n\t\tNotDefault true\n",
                       std::string(links) + "\n\t\tNotDefault false\n"});
  return changes;
}

std::string CoverRunScript() {
  return ts::CheckoutFile("tests/game/flow/cover-run.pad");
}

struct CoverLine {
  int state;
  float x, y, pointX, pointY;
  int refresh;  // the display refresh it came in
};

constexpr int kCoverRunRefreshes = 1300;
// The picture: game frame 600, the camera turned and still.
constexpr int kCoverRunFirstPicture = 600;
// The medium soldier's figure: a flat grey, its head's dark visor.
constexpr std::uint32_t kCoverRunSoldierGrey = 0x787878;
constexpr std::uint32_t kCoverRunVisor = 0x101820;

// Where the camera looks past the player's right side: the player himself (the same flat grey as the
// soldier, but a darker head) and the places beside him.
struct CoverRunArea {
  int grey = 0;
  int visor = 0;
};
CoverRunArea CountInArea(const tlImage& picture) {
  CoverRunArea area;
  for (int y = 200; y < 440; ++y)
    for (int x = 300; x < 640; ++x) {
      const std::uint32_t rgb = picture.At(x, y) & 0xFFFFFF;
      area.grey += rgb == kCoverRunSoldierGrey;
      area.visor += rgb == kCoverRunVisor;
    }
  return area;
}

}  // namespace gameCoverRunTest

TEST(GameCoverRun, TheShieldedGrenadeSoldierNeverTakesCoverAndClosesInToFightHandToHand) {
  using namespace gameCoverRunTest;
  ASSERT_FALSE(CoverRunScript().empty());
  tsTempDataRoot folder;
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_EQ(tsCopyDiscWithChanges(disc, folder.Folder(), WithoutCrowd()), "");
  folder.Write("cover-run.pad", CoverRunScript());
  std::string command = ts::GameOnDiscCopyCommand(folder) + " --frames " + std::to_string(kCoverRunRefreshes) +
                        " --frame-hash --pad-script cover-run.pad";
  command += " --game-screenshot " + std::to_string(kCoverRunFirstPicture);
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command + " 2>&1", output), 0) << output.substr(0, 2000);

  std::vector<std::string> goals;
  std::vector<std::string> modes;
  std::vector<CoverLine> states;
  std::string soldierLines;  // shown when a check fails
  int refresh = -1;
  int firstGameRefresh = -1;
  int breaks = 0;
  int firstMeleeRefresh = -1;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("gmCreatureMediumGrunt.", 0) == 0 || line.rfind("gmActorMediumGrunt.", 0) == 0)
      soldierLines += line + "\n";
    char word[16] = {};
    CoverLine c{};
    int id = 0;
    unsigned long long hash = 0;
    if (std::sscanf(line.c_str(), "frame %d hash %llx", &refresh, &hash) == 2) {
      continue;
    } else if (std::sscanf(line.c_str(), "first game frame at refresh %d", &firstGameRefresh) == 1) {
      continue;
    } else if (std::sscanf(line.c_str(), "gmCreatureMediumGrunt.goal %d %15s", &id, word) == 2) {
      EXPECT_EQ(id, 80);
      goals.push_back(word);
      if (goals.back() == "melee" && firstMeleeRefresh < 0) firstMeleeRefresh = refresh;
    } else if (std::sscanf(line.c_str(), "gmCreatureMediumGrunt.mode %d %15s", &id, word) == 2) {
      EXPECT_EQ(id, 80);
      modes.push_back(word);
    } else if (std::sscanf(line.c_str(), "gmCreatureMediumGrunt.cover %d %d at (%f, %f) point (%f, %f)", &id, &c.state,
                           &c.x, &c.y, &c.pointX, &c.pointY) == 6) {
      states.push_back(c);
    } else if (std::sscanf(line.c_str(), "gmActorMediumGrunt.shield %d", &id) == 1) {
      ++breaks;
    }
  }
  ASSERT_GE(firstGameRefresh, 0) << output.substr(0, 3000);
  ASSERT_FALSE(goals.empty()) << output.substr(0, 3000);
  // Placed to patrol, it is alarmed by the player and fights.
  ASSERT_GE(modes.size(), 2u) << soldierLines;
  EXPECT_EQ(modes[0], "patrol") << soldierLines;
  EXPECT_EQ(modes[1], "combat") << soldierLines;
  EXPECT_EQ(goals.front(), "attack") << "it fights in the open first\n" << soldierLines;
  // Its riot shield stands the whole run: it never takes the cover goal, however well the row round the box
  // would cover it.
  EXPECT_EQ(breaks, 0) << soldierLines;
  EXPECT_TRUE(states.empty()) << soldierLines;
  for (const std::string& goal : goals) EXPECT_NE(goal, "cover") << soldierLines;
  // The player stands within ten of it: with the melee token it goes for him hand to hand.
  EXPECT_NE(firstMeleeRefresh, -1) << soldierLines;

  // The first picture: the player alone against sky and ground.
  const auto read = [&](int frame, tlImage& picture) {
    return tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(frame) + ".png", picture);
  };
  tlImage first;
  ASSERT_TRUE(read(kCoverRunFirstPicture, first));
  const CoverRunArea alone = CountInArea(first);
  EXPECT_EQ(alone.visor, 0) << "no soldier beside the player";
  EXPECT_GT(alone.grey, 5000) << "the player's figure";
  EXPECT_EQ(first.At(600, 280) & 0xFFFFFF, 0xB8D8F0u) << "sky";
  // The sunlit ground at the player's left (at his right the chequered brown floor beyond him, and its shade
  // below it, now stand in the view: the soldier's shots on the run strike him as he turns).
  EXPECT_EQ(first.At(200, 330) & 0xFFFFFF, 0xF8E8D8u) << "ground";
}
