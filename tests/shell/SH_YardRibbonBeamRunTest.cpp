// The heavy ribbon beam on the yard, played headless on a copy of the yard's disc whose light grunts stand at
// peace where they were placed. The robot walks west along y = 5 over the companion pickups to the two ribbon
// beams (the heavy one, at x -20, taken last, on R1), comes back to stand before the grunts and holds R1: the
// beam runs between the grunts onto the grenade soldier behind them and holds him. Struck at, the soldiers go to
// search (blind, they never find the robot), and grunt 10 steps into the beam's curve: it splits at him and winds
// on from him to the soldier. Held on, it burns the soldier down, then grunt 10. Two runs draw alike. The pictures of the
// display while the beam holds the soldier show its cyan strands swung wide round the segment, near the camera,
// on the rows of both video fields (each picked pixel beside the one below it); the picture taken just before
// R1 shows sky and grass there.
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

namespace shYardRibbonBeamRunTest {

constexpr const char* kScript = R"(0 0 -
10 0 - 128 128 0 128
50 0 - 128 128 128 255
170 0 - 128 128 255 128
190 0 -
200 0 - 128 128 128 0
305 0 -
320 0 R1
600 0 -
)";

// The creature a "holds creature" line names, and where the segment ends on it; -2 for another line.
int HeldCreature(const std::string& line, int& segment, float& x, float& y) {
  int id = -2;
  float z = 0.0f;
  if (std::sscanf(line.c_str(), "gmRibbonBeamProjectile: RibbonBeam3 segment %d holds creature %d at (%f, %f, %f)",
                  &segment, &id, &x, &y, &z) != 5)
    return -2;
  return id;
}

// Display refreshes of the run: 731 just before R1 fires the beam, 745 and 749 while it holds the soldier.
constexpr const char* kPictures = " --screenshot 731 --screenshot 745 --screenshot 749";
constexpr std::uint32_t kStrand = 0x48E0F8;
constexpr std::uint32_t kSky = 0xB8D8F0;
constexpr std::uint32_t kGrass = 0x407820;

struct StrandPixel {
  int refresh, x, y;
  std::uint32_t before;  // the same pixel in the picture before the beam
};
// Each on an even row and the odd row below it, so on both fields.
constexpr StrandPixel kStrandPixels[] = {
    {745, 200, 330, kGrass}, {745, 200, 331, kGrass}, {745, 520, 200, kSky},   {745, 520, 201, kSky},
    {749, 150, 200, kSky},   {749, 150, 201, kSky},   {749, 600, 280, 0x508030}, {749, 600, 281, 0x488028},
};

TEST(YardRibbonBeamRun, HeldR1LocksTheBeamOnTheSoldierSplitsItAtTheGruntBetweenAndBurnsHimDown) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(ts::YardAtPeaceDiscCopy(folders[i]), "");
    folders[i].Write("ribbon.pad", kScript);
    commands.push_back(ts::GameOnDiscCopyCommand(folders[i]) + " --frames 1100 --pad-script ribbon.pad --frame-hash" +
                       kPictures + " 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  const std::string& out = outputs[0];

  // The heavy ribbon beam is the last companion taken on the walk west (stepping right at the end, the robot
  // crosses the grenade launcher's pickup), and R1 fires it.
  const std::vector<std::string> pickups = testsupport::LinesStartingWith(out, "gmPickupManager: companion ");
  ASSERT_GE(pickups.size(), 8u) << out;
  EXPECT_EQ(pickups[6], "gmPickupManager: companion 128 to slot 0");
  EXPECT_EQ(pickups[7], "gmPickupManager: companion 256 to slot 0");
  EXPECT_FALSE(testsupport::LinesStartingWith(out, "gmWeaponBase2: RibbonBeam3 Fire").empty()) << out;

  // The first segment ends on the grenade soldier (20) behind grunts 10 and 11. Held on him, the beam's curve
  // passes through grunt 10, who has stepped from (10, -2) into its way searching, and splits there: segment 0
  // now ends on grunt 10 and segment 1 runs on from him to the soldier, until the beam burns the soldier down and
  // he drops out of the chain. Then grunt 10 dies of the beam (weapon 10) and bursts.
  std::vector<std::pair<int, int>> held;
  for (const std::string& line : ts::OutputLines(out)) {
    int segment = -1;
    float x = 0.0f, y = 0.0f;
    const int id = HeldCreature(line, segment, x, y);
    if (id == -2) continue;
    held.emplace_back(segment, id);
    if (id == 20) {
      EXPECT_GT(x, 14.0f) << line;
    }
    if (id == 10) {
      EXPECT_NEAR(x, 8.9f, 0.5f) << line;
      EXPECT_NEAR(y, -1.1f, 0.5f) << line;
    }
  }
  ASSERT_GE(held.size(), 3u) << out;
  EXPECT_EQ(held[0], std::make_pair(0, 20));
  EXPECT_EQ(held[1], std::make_pair(0, 10)) << "the beam splits at the grunt it passes through";
  EXPECT_EQ(held[2], std::make_pair(1, 20)) << "and runs on from him to the soldier";
  EXPECT_FALSE(testsupport::LinesStartingWith(out, "gmRibbonBeamProjectile: RibbonBeam3 segment 1 holds nothing").empty());
  EXPECT_EQ(testsupport::LinesStartingWith(out, "gmShadelingDeath: 20 dies in state 4 (hit type 0x8, weapon 10)").size(),
            1u)
      << out;
  EXPECT_EQ(testsupport::LinesStartingWith(out, "gmShadelingDeath: 10 dies in state 4 (hit type 0x8, weapon 10)").size(),
            1u)
      << out;
  EXPECT_EQ(testsupport::LinesStartingWith(out, "gmShadelingDeath: 10 bursts into 6 limbs").size(), 1u) << out;

  for (const StrandPixel& p : kStrandPixels) {
    EXPECT_EQ(ts::ScreenshotRgb(folders[0], p.refresh, p.x, p.y), kStrand)
        << "a strand at (" << p.x << ", " << p.y << ") of picture " << p.refresh;
    EXPECT_EQ(ts::ScreenshotRgb(folders[0], 731, p.x, p.y), p.before)
        << "before the beam, at (" << p.x << ", " << p.y << ")";
  }

  const std::vector<std::string> hashes[2] = {testsupport::LinesStartingWith(outputs[0], "frame "),
                                              testsupport::LinesStartingWith(outputs[1], "frame ")};
  ASSERT_GT(hashes[0].size(), 500u);
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace shYardRibbonBeamRunTest
