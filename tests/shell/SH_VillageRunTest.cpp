// The village, the disc's third level, played headless from its own image (build/disc/village.iso): the robot
// arrives through warp gate 0 in the west quarter, and running the weather walk south-east takes the camera
// into the rain, out of it, into the snow, out, into the mist and out again, as the weather's lines say, with
// the clear default between the regions. Two runs show the same pictures.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_PicturePixels.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace shVillageRunTest {

std::filesystem::path VillageImage() { return ts::BuiltDisc() / "village.iso"; }

std::string VillageCommand(const tsTempDataRoot& folder, const std::string& arguments) {
  return "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" + VillageImage().string() +
         "' --no-intro --headless " + arguments + " 2>&1";
}

// The weather's lines as the camera comes into a region or leaves one: the settings it blends, in order.
std::vector<std::string> WeatherChanges(const std::string& output) {
  std::vector<std::string> changes;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("gmWeatherManager: camera at (", 0) != 0) continue;
    const std::size_t colon = line.find("):");
    std::istringstream blends(line.substr(colon + 2));
    std::string setting, names;
    float weight = 0.0f;
    while (blends >> setting >> weight) names += (names.empty() ? "" : " + ") + setting;
    changes.push_back(names);
  }
  return changes;
}

TEST(VillageRun, TheWeatherWalkGoesThroughRainSnowAndMistWithClearGroundBetween) {
  ASSERT_TRUE(std::filesystem::exists(VillageImage())) << VillageImage();
  tsTempDataRoot folder;
  folder.Write("walk.pad", ts::CheckoutFile("tests/shell/village_walk.pad"));
  std::string output;
  // The refreshes run past the walk's end by enough for the level's loading to take a few more.
  ASSERT_EQ(testsupport::RunCommand(VillageCommand(folder, "--frames 1760 --frame-hash --pad-script walk.pad"), output),
            0)
      << output;
  EXPECT_NE(output.find("gmMorphonCreature: arrives through warp gate 0 at (-100.00, 0.00, 0.00) heading 0.0\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("gmWeatherManager: 4 weather settings; \"Clear\" by default, 3 regions, from "
                        "\"/Levels/Village/LocalWeather.tdb\""),
            std::string::npos)
      << output;
  const std::vector<std::string> expected = {"\"Clear\"",           "\"Rain\" + \"Clear\"", "\"Clear\"",
                                             "\"Snow\" + \"Clear\"", "\"Clear\"",           "\"Mist\" + \"Clear\"",
                                             "\"Clear\""};
  EXPECT_EQ(WeatherChanges(output), expected) << output;

  // A second run, as far as the rain, shows the same pictures.
  std::vector<std::string> hashes = tsFrameHashes(output);
  ASSERT_GT(hashes.size(), 1600u);
  std::string second;
  ASSERT_EQ(testsupport::RunCommand(VillageCommand(folder, "--frames 700 --frame-hash --pad-script walk.pad"), second),
            0);
  hashes.resize(700);
  EXPECT_EQ(tsFrameHashes(second), hashes) << "a second run shows the same pictures";
}

// In the rain (game screenshot 229, the camera well inside the rain's inner radius) streaks cross the sky that
// the clear start (game screenshot 49) shows plain. The pictures count from the game's first frame, so the drops
// stand where they stand however many refreshes the level takes to load. The drops' colour (0.75, 0.8, 0.95) at
// half brightness, blended at alpha 0.65 x 0.9 over the sky's pale blue. The effects manager made the rain node from the village's look.
TEST(VillageRun, TheRainDrawsStreaksOverTheSkyThatTheClearGroundLacks) {
  ASSERT_TRUE(std::filesystem::exists(VillageImage())) << VillageImage();
  tsTempDataRoot folder;
  folder.Write("walk.pad", ts::CheckoutFile("tests/shell/village_walk.pad"));
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(
                VillageCommand(folder, "--frames 560 --pad-script walk.pad --game-screenshot 49 --game-screenshot 229"),
                output),
            0)
      << output;
  EXPECT_NE(output.find("Effects manager: rain, 50 patches in a cube of 80, drawn to 100\n"), std::string::npos)
      << output;
  tlImage clear;
  tlImage rain;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-49.png", clear));
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-229.png", rain));
  constexpr std::uint32_t kSky = 0xB7D7EF;
  const struct {
    int x, y;
    std::uint32_t rain;
  } pixels[] = {{14, 100, 0x88949F}, {102, 100, 0x828B95}};
  for (const auto& p : pixels) {
    EXPECT_EQ(tsRgb(clear, p.x, p.y), kSky) << p.x << ", " << p.y;
    EXPECT_EQ(tsRgb(rain, p.x, p.y), p.rain) << p.x << ", " << p.y;
  }
  // Streaks over much of the sky: rows 100 to 199 away from the HUD and the aiming ring.
  int streaked = 0;
  for (int y = 100; y < 200; ++y)
    for (int x = 0; x < 640; ++x) {
      if (x > 290 && x < 350 && y > 190) continue;
      if (tsRgb(clear, x, y) == kSky && tsRgb(rain, x, y) != kSky) ++streaked;
    }
  EXPECT_GT(streaked, 300) << output;
}

// The village from a copy of the disc's folder (its configuration's "levelDirectory" set), its look changed.
std::string VillageCopyCommand(const tsTempDataRoot& folder, const std::string& copy, const std::string& arguments) {
  return "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --data-root '" + copy +
         "' --host-files --no-intro --headless " + arguments + " 2>&1";
}

const tsDiscChange kVillageLevel = {"configs/0_defs.tmd", "\"levelDirectory\" \"\" \"\"",
                                    "\"levelDirectory\" \"Levels/Village/\" \"\""};
// The look's "SnowDensity", "HasMist" and "HasRain", the mist switched off.
const tsDiscChange kNoMist = {"Levels/Village/environment.tdb", "\t\tNotDefault 1\n\t\tNotDefault true\n\t\tNotDefault true\n",
                              "\t\tNotDefault 1\n\t\tNotDefault false\n\t\tNotDefault true\n"};

// The same refresh of the walk on the village as built and on one whose look has `change`: the two pictures,
// each run having passed the weather's line `reached` and said (or not) `made`.
void WalkBothWays(const tsDiscChange& change, int refresh, const std::string& reached, const std::string& made,
                  tlImage (&pictures)[2]) {
  tsTempDataRoot folder;
  folder.Write("walk.pad", ts::CheckoutFile("tests/shell/village_walk.pad"));
  const std::string copies[2] = {folder.Folder() + "/as-built", folder.Folder() + "/changed"};
  for (int run = 0; run < 2; ++run) {
    std::filesystem::create_directories(copies[run]);
    std::vector<tsDiscChange> changes = {kVillageLevel};
    if (run == 1) changes.push_back(change);
    ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), copies[run], changes), "");
    std::string output;
    const std::string frames = std::to_string(refresh);
    ASSERT_EQ(testsupport::RunCommand(VillageCopyCommand(folder, copies[run],
                                                         "--frames " + std::to_string(refresh + 1) +
                                                             " --pad-script walk.pad --screenshot " + frames),
                                      output),
              0)
        << output;
    EXPECT_EQ(output.find(made) != std::string::npos, run == 0) << output;
    EXPECT_NE(output.find(reached), std::string::npos) << "the walk reached the region";
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/screenshot-" + frames + ".png", pictures[run]));
  }
}

struct PixelPair {
  int x, y;
  std::uint32_t built, changed;
};

// How many of every fourth pixel on every fourth row differ between the pictures.
int Differing(const tlImage (&pictures)[2]) {
  int count = 0;
  for (int y = 0; y < 448; y += 4)
    for (int x = 0; x < 640; x += 4) count += tsRgb(pictures[0], x, y) != tsRgb(pictures[1], x, y) ? 1 : 0;
  return count;
}

// Deep in the mist (refresh 1440) the sprites' pale green haze lies over the grass and the sky, where the same
// walk on a village whose look has no mist shows them under the mist setting's lens filter alone.
TEST(VillageRun, TheMistLaysAPaleHazeOverTheViewThatAVillageWithoutMistLacks) {
  tlImage pictures[2];
  ASSERT_NO_FATAL_FAILURE(WalkBothWays(kNoMist, 1440, "\"Mist\" 0.02 \"Clear\" 0.98",
                                       "Effects manager: mist, 392 particles in a box of 75\n", pictures));
  // The mist's colour (0.85, 0.95, 0.85) takes a little blue from the sky and lightens the grass.
  const PixelPair pixels[] = {{20, 20, 0xA8D0D0, 0xA8D0D8}, {20, 260, 0x508038, 0x407830}, {440, 260, 0x689860, 0x487830}};
  for (const auto& p : pixels) {
    EXPECT_EQ(tsRgb(pictures[0], p.x, p.y), p.built) << p.x << ", " << p.y;
    EXPECT_EQ(tsRgb(pictures[1], p.x, p.y), p.changed) << p.x << ", " << p.y;
  }
  EXPECT_GT(Differing(pictures), 1000);
}

// The look's snow density 0: no snow node.
const tsDiscChange kNoSnow = {"Levels/Village/environment.tdb", "\t\tNotDefault 1\n\t\tNotDefault true\n\t\tNotDefault true\n",
                              "\t\tNotDefault 0\n\t\tNotDefault true\n\t\tNotDefault true\n"};

// In the snow (refresh 1040) white flakes fall over the sky and the grass that a village without snow shows
// bare.
TEST(VillageRun, SnowflakesFallOverTheViewThatAVillageWithoutSnowShowsBare) {
  tlImage pictures[2];
  ASSERT_NO_FATAL_FAILURE(WalkBothWays(kNoSnow, 1040, "\"Snow\" 0.01 \"Clear\" 0.99",
                                       "Effects manager: snow, 45 clusters of 720 flakes\n", pictures));
  int whiter = 0;
  for (int y = 0; y < 448; y += 2)
    for (int x = 0; x < 640; x += 2) {
      const std::uint32_t a = tsRgb(pictures[0], x, y), b = tsRgb(pictures[1], x, y);
      if (a != b && tsChannel(a, 16) >= tsChannel(b, 16) && tsChannel(a, 0) >= tsChannel(b, 0)) ++whiter;
    }
  EXPECT_GT(whiter, 500);
  // Flakes near enough to be white discs over the sky's pale blue.
  const PixelPair pixels[] = {{320, 60, 0xF8F8F8, 0xB8D8F0}, {128, 62, 0xF8F8F8, 0xB8D8F0}, {64, 12, 0xF8F8F8, 0xB8D8F0}};
  for (const auto& p : pixels) {
    EXPECT_EQ(tsRgb(pictures[0], p.x, p.y), p.built) << p.x << ", " << p.y;
    EXPECT_EQ(tsRgb(pictures[1], p.x, p.y), p.changed) << p.x << ", " << p.y;
  }
}

}  // namespace shVillageRunTest
