// The game's picture as a player sees it: the level loading under the warp tunnel and fading in; both fields of
// every frame hold the scene (the display mixes each line with the next, so a field left with only the sky shows
// everywhere as a washed-out scene).
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A frame of the sample level after its fade-in, counted from the game's first: the walker standing among the
// boxes, the flock crossing the sky beyond them.
constexpr const char* kFrames = "460";
constexpr const char* kShot = "267";

struct Point {
  int x, y;
  std::uint32_t rgb;
  const char* what;
};

TEST(GamePicture, BothFieldsOfTheSampleLevelsFramesAreWhole) {
  // On a copy of the sample disc whose level brings in the player alone ("spawnCreatures" "PlayerOnly"): on the
  // disc as built the soldiers see the walker and fire at it, and by this frame a bolt's red glow on it covers
  // its body and the window pane's ground, and the crosshair rests red on a soldier. The flock still flies.
  tsTempDataRoot folder;
  ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), folder.Folder(),
                                  {{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""}}),
            "");
  const std::string command = ts::GameOnDiscCopyCommand(folder) + " --frames " + kFrames + " --game-screenshot " +
                              kShot + " 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  tlImage picture;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + kShot + ".png", picture));
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 448);
  // Each pair: a line and the next, so one from each field. With a field of sky the ground would show pale blue
  // and the ramp blue-grey. The level is lit by its Sun, baked into its vertex colours: the ground evenly, the
  // ramp's side away from the Sun darker. Above the horizon its sky dome ("L0_sky", drawn in the sky's list)
  // shows, not the views' black clear: beyond the level's fog, in the fog's pale blue from top to horizon. The window pane
  // before BoxA, white at half opacity, halves the ground behind it towards white. The walker, seen
  // from behind over its shoulder, and the birds are creatures' models, lit by the Sun in the creature lists:
  // their sides in the ambient light alone, the tops towards it white.
  const Point points[] = {
      {100, 420, 0xF8E8D8, "ground"},          {100, 421, 0xF8E8D8, "ground"},
      {600, 400, 0xF8E8D8, "ground"},          {600, 401, 0xF8E8D8, "ground"},
      {190, 335, 0x685858, "the ramp's side away from the Sun"},
      {190, 336, 0x685858, "the ramp's side away from the Sun"},
      {320, 20, 0xB8D8F0, "sky, high"},        {320, 21, 0xB8D8F0, "sky, high"},
      {320, 100, 0xB8D8F0, "sky"},             {320, 101, 0xB8D8F0, "sky"},
      {320, 170, 0xB8D8F0, "sky, low"},        {320, 171, 0xB8D8F0, "sky, low"},
      // The crosshair's ring round the point the robot aims at, in the middle of the picture.
      {320, 200, 0x40B0E8, "the crosshair"},
      {500, 350, 0xF8F0E8, "the ground through the pane"},
      {500, 351, 0xF8F0E8, "the ground through the pane"},
      // The head's specular colour marks it chrome: the chrome shader maps its checker board by the view reflected
      // about the face, lit by the Sun, turned from it: a light square at a quarter.
      {392, 215, 0x383830, "the walker's chrome head"}, {392, 216, 0x383830, "the walker's chrome head"},
      {405, 380, 0x787878, "the walker's body"}, {405, 381, 0x787878, "the walker's body"},
      // (Its raised gun arm, in the aim pose the torso holds for its first seconds, stands just above.)
      {405, 294, 0xF8F8F8, "the top of the walker's body"}, {405, 295, 0xF8F8F8, "the top of the walker's body"},
      // The flock, circling the level 100 out, crosses the far side from left to right.
      {329, 30, 0x787878, "a bird"},           {329, 31, 0x787878, "a bird"},
  };
  for (const Point& p : points) {
    EXPECT_EQ(picture.At(p.x, p.y) & 0xFFFFFF, p.rgb) << p.what << " at " << p.x << "," << p.y << ": 0x" << std::hex
                                                      << (picture.At(p.x, p.y) & 0xFFFFFF);
  }
}

// The pre-lit level repeats bit for bit: two runs print the same hashes for every refresh of the game.
TEST(GamePicture, TwoRunsOfTheLitLevelPrintTheSameHashes) {
  // The two runs side by side, each in a folder of its own.
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (const tsTempDataRoot& folder : folders) {
    commands.push_back("cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --no-intro --headless --frames " +
                       kFrames + " --frame-hash 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  ASSERT_EQ(statuses[1], 0) << outputs[1];
  const std::vector<std::string> runs[2] = {tsFrameHashes(outputs[0]), tsFrameHashes(outputs[1])};
  ASSERT_EQ(runs[0].size(), 460u);
  EXPECT_LT(tsFirstGameRefresh(runs[0]), runs[0].size());
  EXPECT_EQ(runs[0], runs[1]);
}

// The length of the warp tunnel's bar fill (amber: much red, little blue) along its middle row.
int BarFill(const tlImage& picture) {
  int filled = 0;
  for (int x = 201; x < 440; ++x) {
    const std::uint32_t p = picture.At(x, 420);
    filled += ((p >> 16) & 0xFF) > 0x30 && (p & 0xFF) < ((p >> 16) & 0xFF) / 2;
  }
  return filled;
}

// The level loads under the warp tunnel, played over the running device: after the device's first still
// picture, a new picture each refresh (the tunnel turns, its bar grows with what loading has read, the finish
// takes 32 of them), black, then the game fading in from it, darker by the fader's level frame by frame.
TEST(GamePicture, TheLevelLoadsUnderTheWarpTunnelThenFadesIn) {
  tsTempDataRoot folder;
  const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --headless --frames 360 --frame-hash --dump-frames '" + folder.Folder() +
                              "' 2>&1";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(command, output), 0) << output;
  EXPECT_EQ(output.find("gmWarpTransitionEffect:"), std::string::npos) << "the program files are on the disc";
  const std::vector<std::string> hashes = tsFrameHashes(output);
  ASSERT_EQ(hashes.size(), 360u);
  // The refresh after the first run of one picture for more than two refreshes.
  std::size_t start = 0;
  while (start < hashes.size()) {
    std::size_t end = start;
    while (end < hashes.size() && hashes[end] == hashes[start]) ++end;
    const bool still = end - start > 2;
    start = end;
    if (still) break;
  }
  std::size_t loading = start;
  while (loading + 1 < hashes.size() && hashes[loading + 1] != hashes[loading]) ++loading;
  EXPECT_GE(loading - start, 32u) << "the load and the finish, a picture a refresh";
  const std::size_t game = tsFirstGameRefresh(hashes);
  ASSERT_GT(game, loading) << "the game's first frame comes after the loading screen";
  ASSERT_LT(game + 40, hashes.size());

  const auto read = [&folder](std::size_t refresh) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06zu.png", refresh);
    tlImage picture;
    EXPECT_TRUE(tlReadPng(folder.Folder() + name, picture)) << name;
    return picture;
  };
  const tlImage first = read(start + 4);
  ASSERT_EQ(first.width, 640);
  ASSERT_EQ(first.height, 448) << "in the device's NTSC signal";
  // The tunnel's rings round the middle, the bar's grey frame below them, black corners; not the boot
  // screen's ring and word, whose "L" stood at (237, 256).
  int lit = 0;
  for (int y = 20; y < 400; y += 2)
    for (int x = 120; x < 520; x += 2) lit += (first.At(x, y) & 0xFFFFFF) != 0;
  EXPECT_GT(lit, 300) << "the tunnel's dots";
  const Point points[] = {
      {200, 414, 0x606060, "the bar's frame, top left"}, {439, 426, 0x606060, "the bar's frame, bottom right"},
      {10, 10, 0x000000, "a corner"},                    {630, 438, 0x000000, "a corner"},
  };
  for (const Point& p : points) {
    EXPECT_EQ(first.At(p.x, p.y) & 0xFFFFFF, p.rgb) << p.what << " at " << p.x << "," << p.y << ": 0x" << std::hex
                                                    << (first.At(p.x, p.y) & 0xFFFFFF);
  }
  // The bar grows as loading reads, never shrinking, then fills at the finish as the picture fades out.
  int previous = 0;
  int grown = 0;
  std::size_t full = 0;
  for (std::size_t refresh = start; refresh <= loading; ++refresh) {
    const int fill = BarFill(read(refresh));
    if (fill == 239) {
      full = refresh;
      break;
    }
    EXPECT_GE(fill, previous) << "refresh " << refresh;
    previous = fill;
    grown = std::max(grown, fill);
  }
  EXPECT_EQ(BarFill(first), 0) << "nothing read yet";
  EXPECT_GT(grown, 8) << "the bar grew while the level loaded";
  ASSERT_GT(full, start) << "the finish fills the bar";
  EXPECT_GE(loading + 1 - full, 30u) << "the finish's frames";

  // The fade-in: from its first picture that is not black, each game frame (two refreshes) shows the level at
  // one more step of 1/29.97 s in the half second, darkened toward black by the fader's level, until the
  // picture after the fade. The level's frame buffer keeps 5 bits a channel.
  const tlImage after = read(game + 40);
  const Point still[] = {{320, 100, 0, "sky"}, {100, 420, 0, "ground"}, {600, 400, 0, "ground"}};
  for (int k = 0; k < 15; ++k) {
    SCOPED_TRACE(k);
    const tlImage picture = read(game + 2 * static_cast<std::size_t>(k));
    const float shown = std::min(1.0f, static_cast<float>(k + 1) / (0.5f * 29.97f));
    for (const Point& p : still) {
      for (int shift : {0, 8, 16}) {
        const float full = static_cast<float>((after.At(p.x, p.y) >> shift) & 0xFF);
        const float seen = static_cast<float>((picture.At(p.x, p.y) >> shift) & 0xFF);
        EXPECT_NEAR(seen, full * shown, 9.0f) << p.what << " at " << p.x << "," << p.y << ", channel " << shift;
      }
    }
  }
}

}  // namespace
