// The heavy ribbon beam's strands between two grunts, seen from the side, played headless on a copy of the
// yard's disc whose grenade soldier stays away and whose only pickup is the heavy ribbon beam's, moved to just
// ahead of the robot. Grunt 11 stands 18 out and grunt 10 at (11, -1.5), both made tough enough (600) to outlast
// the hold; they fight the robot from where they stand, volleying, and flinch where the beam holds them. The
// robot steps onto the pickup and holds R1: the beam locks on grunt 11 ahead. Still holding, the robot steps
// right: the beam's line from its gun sweeps onto grunt 10, and the chain splits there (segment 0 to grunt 10,
// segment 1 on from him to grunt 11). The robot steps on right and turns left, so that the strands running from
// grunt 10 to grunt 11 show beside each other in the picture; after R1 is let go the same view shows only sky
// there. Two runs draw alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace shYardRibbonStrandsRunTest {

// Forward onto the pickup, R1 held from frame 100; right from 110 to 200, the aim turned left to 212; R1
// let go at 260.
constexpr const char* kScript = R"(0 0 -
40 0 - 128 128 128 0
70 0 -
100 0 R1
110 0 R1 128 128 255 128
200 0 R1 0 128 128 128
212 0 R1
260 0 -
)";

// The copy's changes: the heavy ribbon beam's pickup (companion 8) alone, at
// (3, 0); the grenade soldier away; the light grunts' "Health" named by the file, and grunts 10 and 11 where
// the beam's sweep meets them, grunt 12 out of the way.
std::vector<tsDiscChange> StrandsYardChanges() {
  const std::string file = "Levels/Yard/creature.tdb";
  std::vector<tsDiscChange> changes = ts::YardPickupsOnlyChanges({8});
  changes.push_back(
      {file, "\t\tObjectId:       44\n\t\tNotDefault -20 5 0\n", "\t\tObjectId:       44\n\t\tNotDefault 3 0 0\n"});
  changes.push_back(ts::YardGrenadierAwayChange());
  const std::string dictionary =
      "\t~CreatureLightGrunt\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Generate\"\n";
  changes.push_back({file, dictionary, dictionary + "\t\t\"Health\"\n"});
  const struct {
    int id;
    const char *from, *to;
  } grunts[] = {{10, "10 -2 0", "11 -1.5 0"}, {11, "12 0 0", "18 0 0"}, {12, "14 2 0", "30 20 0"}};
  for (const auto& g : grunts) {
    const std::string head = "\t\tObjectId:       " + std::to_string(g.id) + "\n\t\tNotDefault ";
    const std::string tail = "\n\t\tNotDefault 0 0 0 1\n\t\tNotDefault true\n";
    // (The "Health" follows "Generate" in the dictionary, before the behaviour type the grunt's mind ignores.)
    changes.push_back({file, head + g.from + tail + "\t\tNotDefault 2\n\t\tDefault\n\t}",
                       head + g.to + tail + "\t\tNotDefault 600\n\t\tNotDefault 2\n\t\tDefault\n\t}"});
  }
  return changes;
}

// The segment and creature a "holds creature" line names; false for another line.
bool Held(const std::string& line, int& segment, int& id) {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  return std::sscanf(line.c_str(), "gmRibbonBeamProjectile: RibbonBeam3 segment %d holds creature %d at (%f, %f, %f)",
                     &segment, &id, &x, &y, &z) == 5;
}

// Display refreshes: the split chain seen from the side (the robot still), and the same view after R1.
constexpr int kStrands = 520;
constexpr int kAfter = 630;
constexpr std::uint32_t kStrand = 0x48E0F8;
constexpr std::uint32_t kSky = 0xB8D8F0;

// Points on the strands between grunt 10 (about x 150) and grunt 11 (about x 280), each on an even row and
// the odd row below it: a strand crossing the sky just above the horizon between them, rising towards grunt 11
// (the beam's white core arches over it from grunt 10 to grunt 11).
const struct {
  int x, y;
  std::uint32_t rgb;
} kStrandPixels[] = {
    {230, 210, kStrand}, {230, 211, kStrand}, {240, 208, kStrand}, {240, 209, kStrand},
    {250, 204, kStrand}, {250, 205, kStrand}, {260, 200, kStrand}, {260, 201, kStrand},
};

TEST(YardRibbonStrandsRun, TheBeamSplitAtTheGruntItSweepsOntoWindsItsStrandsOnFromHimToTheGruntBeyond) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : folders) {
    ASSERT_EQ(ts::YardDiscCopy(folder, StrandsYardChanges()), "");
    folder.Write("strands.pad", kScript);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) + " --frames 640 --pad-script strands.pad --frame-hash" +
                       " --screenshot " + std::to_string(kStrands) + " --screenshot " + std::to_string(kAfter) +
                       " 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  const std::string& out = outputs[0];

  EXPECT_EQ(testsupport::LinesStartingWith(out, "gmPickupManager: companion 256 to slot 0").size(), 1u) << out;
  EXPECT_EQ(testsupport::LinesStartingWith(out, "gmWeaponBase2: RibbonBeam3 Fire").size(), 1u) << out;
  // Both grunts fight from where they were placed.
  EXPECT_FALSE(testsupport::LinesStartingWith(out, "gmCreatureLightGrunt: 10 volley 1 at (11.00, -1.50)").empty())
      << out;
  EXPECT_FALSE(testsupport::LinesStartingWith(out, "gmCreatureLightGrunt: 11 volley 1 at (18.00, 0.00)").empty())
      << out;

  // Locked on grunt 11, then split at grunt 10, and held so until R1 is let go: no segment lets go of its
  // grunt while the picture is taken, and neither grunt dies.
  std::vector<std::pair<int, int>> held;
  int frame = -1, splitAt = -1;
  for (const std::string& line : ts::OutputLines(out)) {
    std::sscanf(line.c_str(), "frame %d", &frame);
    int segment = -1, id = -1;
    if (Held(line, segment, id)) {
      held.emplace_back(segment, id);
      if (segment == 1 && splitAt < 0) splitAt = frame;
    }
    if (line.rfind("gmRibbonBeamProjectile: RibbonBeam3 segment", 0) == 0 &&
        line.find("holds nothing") != std::string::npos)
      EXPECT_GT(frame, kStrands) << line;
  }
  ASSERT_EQ(held.size(), 3u) << out;
  EXPECT_EQ(held[0], std::make_pair(0, 11));
  EXPECT_EQ(held[1], std::make_pair(0, 10)) << "split at the grunt the beam sweeps onto";
  EXPECT_EQ(held[2], std::make_pair(1, 11)) << "and running on from him";
  EXPECT_GT(splitAt, 0);
  EXPECT_LT(splitAt, kStrands);
  EXPECT_TRUE(testsupport::LinesStartingWith(out, "gmShadelingDeath: ").empty()) << out;

  for (const auto& p : kStrandPixels) {
    EXPECT_EQ(ts::ScreenshotRgb(folders[0], kStrands, p.x, p.y), p.rgb) << "a strand at (" << p.x << ", " << p.y << ")";
    EXPECT_EQ(ts::ScreenshotRgb(folders[0], kAfter, p.x, p.y), kSky)
        << "sky there after R1, (" << p.x << ", " << p.y << ")";
  }

  const std::vector<std::string> hashes[2] = {testsupport::LinesStartingWith(outputs[0], "frame "),
                                              testsupport::LinesStartingWith(outputs[1], "frame ")};
  ASSERT_EQ(hashes[0].size(), 640u);
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace shYardRibbonStrandsRunTest
