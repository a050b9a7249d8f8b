// The wall pen's artillery soldier (2010) alone, played headless on a copy of the yard without its other pens
// and without the wall pen's other creatures (their records, models and pools), the warp gate moved so that
// the robot arrives facing east at (-60, -38), 60 west of the soldier, with the pad script
// tests/game/enemies/wall_pen_artillery.pad: the robot stands, then walks east. Seeing the robot inside its
// combat range (100), the soldier never shells it: it backs off, once every 3 s (180 frames) at most, to
// points 120 from the robot (its combat range + 20) on its own side, turned until they lie on the yard's map;
// once the robot is within 50 of it, it curls up in its shell, its shield on. Two runs draw alike. With
// ROBOTS_KEEP_RUN naming a folder the first run's output and pictures are kept there.
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace yardWallPenArtilleryRunTest {

constexpr int c_frames = 1800;

TEST(YardWallPenArtillery, TheSoldierBacksOffAsTheRobotNearsThenCurlsUpUnderItsShield) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/wall_pen_artillery.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<ts::GamePicturePixel> pictures = {{"", 300, 0, 0, 0}, {"", 900, 0, 0, 0}, {"", 1500, 0, 0, 0}};
  // The warp gate 14 west of (-60, -38), facing east: the robot arrives there.
  std::vector<tsDiscChange> changes = {
      {"Levels/Yard/creature.tdb", "\t\tNotDefault -14 0 0\n\t\tNotDefault 1 0 0 0\n", "\t\tNotDefault -74 -38 0\n\t\tNotDefault 1 0 0 0\n"}};
  changes = ts::JoinedChanges(
      changes, ts::YardCreaturesLeftOutChanges(ts::JoinedIds(
                   ts::JoinedIds({10, 11, 12, 20, 2000, 2001, 2020, 2030, 2031, 2032}, ts::YardWallPenGuerrillaIds()),
                   ts::YardWallPenJetBikeIds())));
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, changes, ts::YardGuerrillaAndJetBikePoolsLeftOut, false, true);
  if (!outputs.empty()) ts::KeepYardRun(runs[0], outputs[0]);
  if (HasFatalFailure()) return;
  const std::vector<std::string> lines = ts::OutputLines(outputs[0]);
  const std::size_t alert = ts::FindLine(lines, "gmCreatureArtilleryGuy: 2010 alert, goal 1");
  ASSERT_LT(alert, lines.size()) << outputs[0];
  // The frame of each back-off and where it heads.
  std::vector<int> frames;
  std::vector<std::pair<float, float>> points;
  int frame = 0;
  std::size_t turtle = lines.size();
  for (std::size_t i = alert; i < lines.size(); ++i) {
    if (std::sscanf(lines[i].c_str(), "frame %d hash", &frame) == 1) continue;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (std::sscanf(lines[i].c_str(), "gmAIGoal_ArtilleryGuy_AttackOpponent: 2010 backs off to %f %f %f", &x, &y, &z) == 3) {
      EXPECT_EQ(turtle, lines.size()) << "no back-off from its shell: " << lines[i];
      frames.push_back(frame);
      points.push_back({x, y});
    }
    if (turtle == lines.size() && lines[i] == "gmCreatureArtilleryGuy: 2010 goal 2") turtle = i;
    EXPECT_NE(lines[i].rfind("gmWeaponBase2: Mortar Fire", 0), 0u) << "no shell at a robot inside its combat range";
  }
  ASSERT_GE(frames.size(), 3u) << outputs[0];
  // The first back-off: the robot still stands where it arrived; the point is 120 from it, east of it.
  const float dx = points[0].first + 60.0f, dy = points[0].second + 38.0f;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 120.0f, 0.5f) << points[0].first << " " << points[0].second;
  EXPECT_GT(points[0].first, 0.0f);
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i] - frames[i - 1], 180) << "back-off " << i;
  // Then the curl: the shell closes with its shield as the robot comes within 50.
  ASSERT_LT(turtle, lines.size()) << outputs[0];
  // "TORTOISE" (5) plays forwards from its start and holds its end (playback 1), the shield on.
  EXPECT_EQ(ts::FindLine(lines, "gmAction_ArtilleryGuyTurtle: 2010 shell closing, pose 5 playing forwards from 0.00, "
                                "playback 1, shield on", turtle),
            turtle + 1)
      << outputs[0];
}

}  // namespace yardWallPenArtilleryRunTest
