// The yard, the disc's second level, played headless from its own image (build/disc/yard.iso): the robot arrives
// through warp gate 0 at the centre facing +x; the three light grunts stand in a row 10 to 14 ahead, facing it,
// and the grenade soldier behind them; the first picture shows the grass to the horizon under the sky, with the
// grunts ahead. Walking over to y = 5 and then west takes the eight companion pickups one after the other, each
// where it lies, 2.5 apart.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace shYardRunTest {

using ts::YardCommand;
using ts::YardImage;

std::vector<std::string> Lines(const std::string& output) { return ts::OutputLines(output); }

struct Place {
  bool found = false;
  float x = 0.0f, y = 0.0f;
  float faceX = 0.0f, faceY = 0.0f;
};

// Where the light grunt `id` stands and which way it faces as it first sees the robot.
Place LightGrunt(const std::vector<std::string>& lines, int id) {
  Place place;
  const std::string head = "gmCreatureLightGrunt.alert " + std::to_string(id) + " ";
  for (const std::string& line : lines) {
    if (line.rfind(head, 0) != 0) continue;
    place.found = std::sscanf(line.c_str() + head.size(), "faces (%f, %f) at (%f, %f)", &place.faceX, &place.faceY,
                              &place.x, &place.y) == 4;
    break;
  }
  return place;
}

// Where the creature `id` stands when the robot first takes it as its target.
Place Target(const std::vector<std::string>& lines, int id) {
  Place place;
  const std::string head = "gmMorphonActorStateHost: target " + std::to_string(id) + " at ";
  for (const std::string& line : lines) {
    if (line.rfind(head, 0) != 0) continue;
    place.found = std::sscanf(line.c_str() + head.size(), "%f %f", &place.x, &place.y) == 2;
    break;
  }
  return place;
}

// A pixel's colour without alpha.
std::uint32_t Rgb(const tlImage& image, int x, int y) { return image.At(x, y) & 0xFFFFFF; }

TEST(YardRun, TheRobotArrivesAtTheCentreFacingPlusXWithTheGruntsInARowAheadOnGrassToTheHorizon) {
  ASSERT_TRUE(std::filesystem::exists(YardImage())) << YardImage();
  tsTempDataRoot folder;
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(YardCommand(folder, "--frames 400 --game-screenshot 100"), output), 0) << output;
  const std::vector<std::string> lines = Lines(output);

  EXPECT_NE(output.find("gmMorphonCreature: arrives through warp gate 0 at (0.00, 0.00, 0.00) heading 0.0\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("gmCreatureSystem: 20 creatures from \"Levels/Yard/creature\", 4 active"), std::string::npos)
      << "the gate, three light grunts and the grenade soldier, with the robot and its sidekick; the hill's spider "
         "tank; the field's generator (active from the start), its two drop ships and two icebergs and their seven "
         "passengers";

  // The row ahead, each grunt facing back along -x to the robot at the centre.
  const struct {
    int id;
    float x, y;
  } kGrunts[] = {{10, 10.0f, -2.0f}, {11, 12.0f, 0.0f}, {12, 14.0f, 2.0f}};
  for (const auto& grunt : kGrunts) {
    const Place place = LightGrunt(lines, grunt.id);
    ASSERT_TRUE(place.found) << grunt.id << "\n" << output;
    EXPECT_FLOAT_EQ(place.x, grunt.x) << grunt.id;
    EXPECT_FLOAT_EQ(place.y, grunt.y) << grunt.id;
    EXPECT_LT(place.faceX, -0.9f) << grunt.id << " faces the robot";
  }
  // The grenade soldier behind them, straight ahead of the robot.
  const Place grenadier = Target(lines, 20);
  ASSERT_TRUE(grenadier.found) << output;
  EXPECT_FLOAT_EQ(grenadier.x, 17.0f);
  EXPECT_FLOAT_EQ(grenadier.y, 0.0f);

  tlImage picture;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-100.png", picture));
  ASSERT_EQ(picture.width, 640);
  // The sky's pale blue down to the horizon on row 229 and the grass's greens below it out to both edges (the
  // ground's far end, 64 ahead, is where the ground meets the sky), the row's left grunt on the grass in the sun
  // and the middle one, its grey body reddened by the glow of its volley's bolt.
  const struct {
    const char* what;
    int x, y;
    std::uint32_t rgb;
  } kPixels[] = {
      {"sky", 320, 160, 0xB8D8F0},
      {"sky just above the horizon", 5, 226, 0xB8D8F0},
      {"grass at the horizon, left", 5, 229, 0x488028},
      {"grass at the horizon, left, below", 5, 232, 0x407820},
      {"grass at the horizon, right", 634, 232, 0x487828},
      {"grass near", 200, 420, 0x407820},
      {"grass near, right", 600, 440, 0x407820},
      {"the left grunt, its shaded side", 240, 240, 0x787878},
      {"the left grunt, its lit side", 245, 250, 0xF8F8F8},
      {"the middle grunt in its bolt's glow", 330, 240, 0x986860},
  };
  for (const auto& pixel : kPixels) EXPECT_EQ(Rgb(picture, pixel.x, pixel.y), pixel.rgb) << pixel.what;
}

// Left (+y) to the pickups' row, then back (-x) along it, through all eight and on.
constexpr const char* kAlongThePickups = "0 0 -\n10 0 - 128 128 0 128\n50 0 - 128 128 128 255\n400 0 - 128 128 128 128\n";

TEST(YardRun, WalkingWestAlongYFiveTakesTheEightCompanionsWhereTheyLie) {
  ASSERT_TRUE(std::filesystem::exists(YardImage())) << YardImage();
  tsTempDataRoot folder;
  folder.Write("along.pad", kAlongThePickups);
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(YardCommand(folder, "--frames 700 --pad-script along.pad"), output), 0) << output;

  // Each pickup taken, with the robot's place then: the middle of its feet on the last stride before it.
  struct Taken {
    std::uint64_t gizmite;
    int slot;
    float x, y;
  };
  std::vector<Taken> taken;
  float x = 0.0f, y = 0.0f;
  bool strode = false;
  for (const std::string& line : Lines(output)) {
    int state = 0;
    float phase = 0.0f, a = 0.0f, b = 0.0f, x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    if (std::sscanf(line.c_str(), "gmMorphonActor.stride %d %f feet %f %f at %f %f %f %f", &state, &phase, &a, &b,
                    &x1, &y1, &x2, &y2) == 8) {
      x = 0.5f * (x1 + x2);
      y = 0.5f * (y1 + y2);
      strode = true;
    }
    unsigned long long gizmite = 0;
    int slot = -1;
    if (std::sscanf(line.c_str(), "gmPickupManager: companion %llu to slot %d", &gizmite, &slot) == 2) {
      ASSERT_TRUE(strode) << "a pickup before the robot moved";
      taken.push_back({gizmite, slot, x, y});
    }
  }
  // West of the centre in this order: the heavy, super heavy and ultimate blasters, the cluster and heavy
  // cluster rockets, the EMP blast, the ribbon and heavy ribbon beams, at x = -2.5, -5, ... -20; the robot takes
  // each within 1.2 of it.
  const std::uint64_t kOrder[] = {0x2, 0x4, 0x200, 0x400, 0x800, 0x4000, 0x80, 0x100};
  ASSERT_EQ(taken.size(), std::size(kOrder)) << output;
  for (std::size_t i = 0; i < taken.size(); ++i) {
    const float pickupX = -2.5f * static_cast<float>(i + 1);
    EXPECT_EQ(taken[i].gizmite, kOrder[i]) << i;
    EXPECT_EQ(taken[i].slot, 0) << i;
    // Coming from the east, the robot reaches it just east of it (one stride's lead at most).
    EXPECT_GT(taken[i].x, pickupX) << i;
    EXPECT_LT(taken[i].x, pickupX + 1.2f + 0.5f) << i;
    EXPECT_NEAR(taken[i].y, 5.0f, 1.2f) << i;
  }
}

}  // namespace shYardRunTest
