// The yard, the disc's second level, played headless from copies of its image (build/disc/yard.iso) without the
// north-west pen, whose creatures move the level's shared random numbers and whose sniper meets the walk west: the
// robot arrives through warp gate 0 at the centre facing +x; the three light grunts stand in a row 10 to 14 ahead and the
// grenade soldier behind them; each light grunt sees the robot from where it stands, is alarmed, goes from patrol
// to combat and fires its first volley from there; the first picture shows the grass to the horizon under the
// sky, with the grunts ahead, the left one in its bolt's glow. Walking over to y = 5 and then west takes the eight
// companion pickups one after the other, each where it lies, 2.5 apart.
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

using ts::YardImage;

std::vector<std::string> Lines(const std::string& output) { return ts::OutputLines(output); }

struct Place {
  bool found = false;
  float x = 0.0f, y = 0.0f;
};

// What the light grunt `id` does as it first meets the robot: where it stands and where the robot is as it
// first sees it, its alert and its first change of mode, and where it fires its first volley from.
struct Meeting {
  bool seen = false, alarmed = false, volley = false;
  float x = 0.0f, y = 0.0f, playerX = 0.0f, playerY = 0.0f, volleyX = 0.0f, volleyY = 0.0f;
  std::string firstMode;
};
Meeting LightGrunt(const std::vector<std::string>& lines, int id) {
  Meeting meeting;
  const std::string head = "gmCreatureLightGrunt: " + std::to_string(id) + " ";
  for (const std::string& line : lines) {
    if (line.rfind(head, 0) != 0) continue;
    const char* rest = line.c_str() + head.size();
    if (!meeting.seen)
      meeting.seen = std::sscanf(rest, "at %f %f sees the player at %f %f", &meeting.x, &meeting.y, &meeting.playerX,
                                 &meeting.playerY) == 4;
    if (line == head + "alert reaction (sees the player)") meeting.alarmed = true;
    if (meeting.alarmed && meeting.firstMode.empty() && line.rfind(head + "mode ", 0) == 0)
      meeting.firstMode = line.substr(head.size() + 5);
    int volley = 0;
    if (!meeting.volley && std::sscanf(rest, "volley %d at (%f, %f)", &volley, &meeting.volleyX, &meeting.volleyY) == 3)
      meeting.volley = volley == 1;
  }
  return meeting;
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
  ASSERT_EQ(
      testsupport::RunCommand(ts::YardWithoutNorthWestPenCommand(folder, "--frames 400 --game-screenshot 100"), output),
      0)
      << output;
  const std::vector<std::string> lines = Lines(output);

  EXPECT_NE(output.find("gmMorphonCreature: arrives through warp gate 0 at (0.00, 0.00, 0.00) heading 0.0\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("gmCreatureSystem: 22 creatures from \"Levels/Yard/creature\", 4 active"), std::string::npos)
      << "the gate, three light grunts and the grenade soldier, with the robot and its sidekick; the hill's spider "
         "tank; the field's generator (active from the start), its two drop ships and two icebergs and their seven "
         "passengers; the box pen's two medium soldiers (the copy leaves the north-west pen out)";

  // The row ahead: each grunt sees the robot at the centre from where it was placed, is alarmed, goes from
  // patrol straight to combat (the robot in sight and in range) and fires its first volley without a step.
  const struct {
    int id;
    float x, y;
  } kGrunts[] = {{10, 10.0f, -2.0f}, {11, 12.0f, 0.0f}, {12, 14.0f, 2.0f}};
  for (const auto& grunt : kGrunts) {
    const Meeting meeting = LightGrunt(lines, grunt.id);
    ASSERT_TRUE(meeting.seen) << grunt.id << "\n" << output;
    EXPECT_FLOAT_EQ(meeting.x, grunt.x) << grunt.id;
    EXPECT_FLOAT_EQ(meeting.y, grunt.y) << grunt.id;
    EXPECT_FLOAT_EQ(meeting.playerX, 0.0f) << grunt.id << " sees the robot at the centre";
    EXPECT_FLOAT_EQ(meeting.playerY, 0.0f) << grunt.id;
    EXPECT_TRUE(meeting.alarmed) << grunt.id;
    EXPECT_EQ(meeting.firstMode, "patrol -> combat") << grunt.id;
    ASSERT_TRUE(meeting.volley) << grunt.id << "\n" << output;
    EXPECT_FLOAT_EQ(meeting.volleyX, grunt.x) << grunt.id;
    EXPECT_FLOAT_EQ(meeting.volleyY, grunt.y) << grunt.id;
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
  // ground's far end, 64 ahead, is where the ground meets the sky); the row's left grunt reddened by the glow of
  // its volley's bolt, the middle and the right one grey.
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
      {"grass near", 60, 420, 0x407820},
      {"grass near, right", 600, 440, 0x407820},
      {"the left grunt in its bolt's glow", 252, 240, 0x986860},
      {"the left grunt's legs", 255, 268, 0x787070},
      {"the middle grunt", 330, 240, 0x787878},
      {"the middle grunt's legs", 330, 275, 0x787878},
      {"the right grunt", 440, 230, 0x787878},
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
  ASSERT_EQ(testsupport::RunCommand(ts::YardWithoutNorthWestPenCommand(folder, "--frames 700 --pad-script along.pad"),
                                    output),
            0)
      << output;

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
