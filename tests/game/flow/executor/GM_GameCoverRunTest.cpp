// The medium soldier fighting from cover as the headless game plays it (tests/game/flow/cover-run.pad): on a
// copy of the sample disc without the soldiers that would crowd the player (the squad, the sentry, the one on
// the ramp, the one beyond BoxC, the generator's pair and the far one), the player walks back and stands west
// of BoxC, then turns the camera to look past his right side. The medium soldier south-east of the box takes
// the cover goal for the row of cover points bent round the box, at the row's last point (the one behind the
// box from the player), moves for it, steps out round the box and comes up beside the player, where it has
// room to stand and can shoot, fires volleys there, then makes for cover again. Its goal and cover states are
// debug lines. When it steps out and how long it fires follow the shared generator's draws, so the pictures
// are a row taken every 20 game frames, and those taken while it stands out firing show its figure (and its
// dark visor) beside the player's, where the first picture shows the player alone against sky and ground.
// A long run: some 1,300 refreshes.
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

// BoxC's footprint: centred on (0, -4), turned 45 degrees, 2 across.
bool CoverRunInBoxC(float x, float y) {
  const float u = (x + y + 4.0f) * 0.70710678f;
  const float v = (y + 4.0f - x) * 0.70710678f;
  return std::fabs(u) < 1.0f && std::fabs(v) < 1.0f;
}

constexpr int kCoverRunRefreshes = 1300;
// The row of pictures: every 20 game frames from 600 (the camera turned and still, the soldier out of sight
// round the box) to 1180.
constexpr int kCoverRunFirstPicture = 600;
constexpr int kCoverRunLastPicture = 1180;
constexpr int kCoverRunPictureStep = 20;
// The medium soldier's figure: a flat grey, its head's dark visor.
constexpr std::uint32_t kCoverRunSoldierGrey = 0x787878;
constexpr std::uint32_t kCoverRunVisor = 0x101820;

// Where the camera looks past the player's right side: the player himself (the same flat grey as the
// soldier, but a darker head) and the places beside him where the soldier comes up to shoot.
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

TEST(GameCoverRun, TheMediumSoldierMakesForTheCoverBehindBoxCStepsOutRoundItToShootAndMakesForCoverAgain) {
  using namespace gameCoverRunTest;
  ASSERT_FALSE(CoverRunScript().empty());
  tsTempDataRoot folder;
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_EQ(tsCopyDiscWithChanges(disc, folder.Folder(), WithoutCrowd()), "");
  folder.Write("cover-run.pad", CoverRunScript());
  std::string command = ts::GameOnDiscCopyCommand(folder) + " --frames " + std::to_string(kCoverRunRefreshes) +
                        " --frame-hash --pad-script cover-run.pad";
  for (int frame = kCoverRunFirstPicture; frame <= kCoverRunLastPicture; frame += kCoverRunPictureStep)
    command += " --game-screenshot " + std::to_string(frame);
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command + " 2>&1", output), 0) << output.substr(0, 2000);

  std::vector<std::string> goals;
  std::vector<CoverLine> states;
  std::vector<std::pair<float, float>> volleysOut;  // volleys while it stands out of cover
  int lastState = -1;
  int refresh = -1;
  int firstGameRefresh = -1;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    char goal[16] = {};
    CoverLine c{};
    float x = 0.0f, y = 0.0f;
    int id = 0, count = 0;
    unsigned long long hash = 0;
    if (std::sscanf(line.c_str(), "frame %d hash %llx", &refresh, &hash) == 2) {
      continue;
    } else if (std::sscanf(line.c_str(), "first game frame at refresh %d", &firstGameRefresh) == 1) {
      continue;
    } else if (std::sscanf(line.c_str(), "gmCreatureMediumGrunt.goal %d %15s", &id, goal) == 2) {
      EXPECT_EQ(id, 80);
      goals.push_back(goal);
    } else if (std::sscanf(line.c_str(), "gmCreatureMediumGrunt.cover %d %d at (%f, %f) point (%f, %f)", &id, &c.state,
                           &c.x, &c.y, &c.pointX, &c.pointY) == 6) {
      c.refresh = refresh;
      states.push_back(c);
      lastState = c.state;
    } else if (std::sscanf(line.c_str(), "gmCreatureMediumGrunt.volley %d %d at (%f, %f)", &id, &count, &x, &y) == 4) {
      if (lastState == 4) volleysOut.emplace_back(x, y);
    }
  }
  ASSERT_GE(firstGameRefresh, 0) << output.substr(0, 3000);
  ASSERT_FALSE(goals.empty()) << output.substr(0, 3000);
  EXPECT_EQ(goals.front(), "attack") << "it fights in the open until it knows of cover";
  ASSERT_FALSE(states.empty()) << "it takes the cover goal";
  // Its point: the bent row's last, out in the open south-east of the box, where it has room to stop.
  for (const CoverLine& c : states) {
    EXPECT_NEAR(c.pointX, 4.3f, 0.01f);
    EXPECT_NEAR(c.pointY, -5.8f, 0.01f);
    EXPECT_FALSE(CoverRunInBoxC(c.x, c.y));
  }
  EXPECT_EQ(states.front().state, 6) << "first it makes for the point";
  // Then out (3), shooting (4) and back for cover (6), in that order.
  std::size_t out = 0, shooting = 0, back = 0;
  for (std::size_t i = 1; i < states.size(); ++i) {
    if (out == 0 && states[i].state == 3) out = i;
    if (out != 0 && shooting == 0 && states[i].state == 4) shooting = i;
    if (shooting != 0 && back == 0 && states[i].state == 6) back = i;
  }
  ASSERT_NE(out, 0u) << "it steps out";
  ASSERT_NE(shooting, 0u) << "it finds a place to shoot from";
  ASSERT_NE(back, 0u) << "it makes for cover again once its volleys are done";
  // The place it shoots from: round the box on the player's side (west of it), far from the cover point.
  const CoverLine& stand = states[shooting];
  EXPECT_LT(stand.x, -2.0f);
  EXPECT_GT(std::hypot(stand.x - stand.pointX, stand.y - stand.pointY), 6.0f);
  ASSERT_FALSE(volleysOut.empty()) << "volleys from where it stepped out to";
  for (const auto& [x, y] : volleysOut) {
    EXPECT_NEAR(x, stand.x, 0.01f);
    EXPECT_NEAR(y, stand.y, 0.01f);
  }

  // The pictures. The game frames it stands out firing, a few frames in from each end.
  const int fromFrame = states[shooting].refresh - firstGameRefresh + 4;
  const int toFrame = states[back].refresh - firstGameRefresh - 4;
  ASSERT_GT(fromFrame, kCoverRunFirstPicture) << "it stands out after the first picture";
  const auto read = [&](int frame, tlImage& picture) {
    return tlReadPng(folder.Folder() + "/game-screenshot-" + std::to_string(frame) + ".png", picture);
  };
  tlImage first;
  ASSERT_TRUE(read(kCoverRunFirstPicture, first));
  const CoverRunArea alone = CountInArea(first);
  EXPECT_EQ(alone.visor, 0) << "no soldier beside the player before it comes";
  EXPECT_GT(alone.grey, 5000) << "the player's figure";
  EXPECT_EQ(first.At(600, 280) & 0xFFFFFF, 0xB8D8F0u) << "sky";
  EXPECT_EQ(first.At(600, 400) & 0xFFFFFF, 0xF8E8D8u) << "ground";
  int seen = 0;
  for (int frame = kCoverRunFirstPicture; frame <= kCoverRunLastPicture; frame += kCoverRunPictureStep) {
    if (frame < fromFrame || frame > toFrame) continue;
    tlImage picture;
    ASSERT_TRUE(read(frame, picture)) << frame;
    const CoverRunArea area = CountInArea(picture);
    // Standing, its figure adds some 13,000 grey pixels to the player's 9,600 and its visor some 350; turning
    // to the player as it stops, or half behind him, half that.
    EXPECT_GT(area.grey, alone.grey + 4000) << "game frame " << frame;
    EXPECT_GT(area.visor, 100) << "game frame " << frame;
    ++seen;
  }
  EXPECT_GE(seen, 2) << "pictures between game frames " << fromFrame << " and " << toFrame;
}
