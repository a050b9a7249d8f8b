// The limpet and drop mines on the yard, played headless on a copy of the yard's disc whose only pickups are
// the two mines', its light grunts at peace and its grenade soldier away. The robot backs along the middle of
// the yard, steps right onto the limpet mines' pickup (-17.5, -10), walks towards the soldiers, steps left onto
// the first grunt's line and throws a limpet at his feet, which goes off the moment he is in its trigger sphere
// and kills him and the grunt beside him. Backing away it throws a second one that lies armed on the grass, its
// red light in the picture. (Thrown first, while the grunts live, a lying limpet draws the sidekick's fire: its
// shots at the grunts alarm them, so that they walk off their places, and they strike the mine.) It then goes
// back for the drop mines (-20, -10), drops one that lies armed on the grass, its yellow light in the picture,
// walks up to the last grunt and drops two more: the first bounces into him and goes off. The second limpet,
// untouched, goes off after its 20 s and its count-down. Two runs hash alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace shYardMinesRunTest {

// Back and right onto the limpet mines, forward; left onto the first grunt's line, forward, a throw; back, a
// throw on the way; right onto the drop mines, a drop; left onto the last grunt's line, forward, two drops.
constexpr const char* kScript = R"(0 0 -
10 0 - 128 128 128 255
108 0 - 128 128 255 128
175 0 - 128 128 128 128
185 0 - 128 128 128 0
255 0 - 128 128 128 128
300 0 - 128 128 0 128
352 0 - 128 128 128 128
362 0 - 128 128 128 0
401 0 - 128 128 128 128
410 0 R1
416 0 -
430 0 - 128 128 128 255
520 0 R1 128 128 128 255
526 0 - 128 128 128 255
550 0 - 128 128 255 128
610 0 - 128 128 128 128
645 0 R1
651 0 -
670 0 - 128 128 0 128
742 0 - 128 128 128 128
752 0 - 128 128 128 0
905 0 - 128 128 128 128
925 0 R1
931 0 -
985 0 R1
991 0 -
)";

struct Point {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

float Distance2D(const Point& a, float x, float y) { return std::hypot(a.x - x, a.y - y); }

TEST(YardMinesRun, MinesLieArmedOnTheGrassAndGoOffUnderTheGrunts) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  const std::vector<tsDiscChange> changes = ts::JoinedChanges(
      ts::JoinedChanges(ts::YardPickupsOnlyChanges({18, 19}), ts::YardGruntsAtPeaceChanges()),
      {ts::YardGrenadierAwayChange()});
  for (tsTempDataRoot& folder : folders) {
    ASSERT_EQ(ts::YardDiscCopy(folder, changes), "");
    folder.Write("mines.pad", kScript);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) +
                       " --frames 2600 --pad-script mines.pad --frame-hash --game-screenshot 1200"
                       " --game-screenshot 1420 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  const std::string& run = outputs[0];

  const std::vector<std::string> pickups = testsupport::LinesStartingWith(run, "gmPickupManager: companion ");
  ASSERT_EQ(pickups.size(), 2u) << run;
  EXPECT_EQ(pickups[0], "gmPickupManager: companion 262144 to slot 0") << "the limpet mines first";
  EXPECT_EQ(pickups[1], "gmPickupManager: companion 524288 to slot 0") << "then the drop mines";

  // Each mine laid, each that went off and why, each grunt that died of a mine.
  std::vector<Point> limpetsLaid, dropsLaid, limpetsOff, dropsOff, limpetsWalkedInto;
  int limpetDeaths = 0, lyingLimpets = 0;
  for (const std::string& line : ts::OutputLines(run)) {
    Point p;
    int id = 0, state = 0, hit = 0, weapon = 0, mode = 0, mineState = 0;
    unsigned bits = 0;
    if (std::sscanf(line.c_str(), "gmLauncherImpactMine: LimpetMine laid at (%f, %f, %f)", &p.x, &p.y, &p.z) == 3)
      limpetsLaid.push_back(p);
    if (std::sscanf(line.c_str(), "gmLauncherImpactMine: DropMine laid at (%f, %f, %f)", &p.x, &p.y, &p.z) == 3)
      dropsLaid.push_back(p);
    if (std::sscanf(line.c_str(), "gmLauncherImpactMine: LimpetMine at (%f, %f, %f) goes off", &p.x, &p.y, &p.z) == 3 &&
        line.find("goes off") != std::string::npos)
      limpetsOff.push_back(p);
    if (std::sscanf(line.c_str(), "gmLauncherImpactMine: DropMine at (%f, %f, %f) goes off", &p.x, &p.y, &p.z) == 3 &&
        line.find("goes off") != std::string::npos)
      dropsOff.push_back(p);
    if (std::sscanf(line.c_str(), "gmLauncherImpactMine: LimpetMine at (%f, %f, %f) is walked into", &p.x, &p.y,
                    &p.z) == 3 &&
        line.find("walked into") != std::string::npos)
      limpetsWalkedInto.push_back(p);
    if (std::sscanf(line.c_str(), "gmLauncherManager_LimpetMine: a mine holds on to material 0x%x (update mode %d, state %d)",
                    &bits, &mode, &mineState) == 3 &&
        mode == 0 && mineState == 0)
      ++lyingLimpets;
    if (std::sscanf(line.c_str(), "gmShadelingDeath: %d dies in state %d (hit type 0x%x, weapon %d)", &id, &state, &hit,
                    &weapon) == 4) {
      if (weapon == 19) ++limpetDeaths;
    }
  }
  // Two limpets thrown, each lying armed on the ground where it landed (0.75 above it).
  ASSERT_EQ(limpetsLaid.size(), 2u) << run;
  EXPECT_EQ(lyingLimpets, 2) << run;
  for (const Point& p : limpetsLaid) EXPECT_NEAR(p.z, 0.75f, 0.01f);
  // The first landed at the first grunt's feet (10, -2), who set it off at once: he and the grunt beside him die.
  ASSERT_EQ(limpetsWalkedInto.size(), 1u) << run;
  EXPECT_LT(Distance2D(limpetsWalkedInto[0], 10.0f, -2.0f), 2.0f);
  EXPECT_EQ(limpetDeaths, 2) << run;
  // The second, untouched, goes off too, after its "Duration" and count-down.
  ASSERT_EQ(limpetsOff.size(), 2u) << run;
  EXPECT_LT(Distance2D(limpetsOff[1], limpetsLaid[1].x, limpetsLaid[1].y), 0.01f);
  // Three drop mines: the first lies on the grass; the second bounces into the last grunt (14, 2) and goes off
  // there. Struck, he staggers, and the sidekick's shots finish him before the third lands.
  ASSERT_EQ(dropsLaid.size(), 3u) << run;
  EXPECT_NEAR(dropsLaid[0].z, 0.0f, 0.01f) << "on the grass";
  ASSERT_GE(dropsOff.size(), 1u) << run;
  for (const Point& p : dropsOff) EXPECT_LT(Distance2D(p, 14.0f, 2.0f), 1.5f);
  EXPECT_NE(run.find("gmShadelingDeath: 12 dies"), std::string::npos) << run;

  // The second limpet lies armed ahead of the robot as it backs away, its red light on the grass to the left;
  // the first drop mine lies armed, its yellow light on the grass in the lower right.
  EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 1200, 232, 241), 0xF83818u);
  EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 1420, 580, 300), 0xF0C018u);

  const std::vector<std::string> hashes[2] = {testsupport::LinesStartingWith(outputs[0], "frame "),
                                               testsupport::LinesStartingWith(outputs[1], "frame ")};
  ASSERT_EQ(hashes[0].size(), 2600u);
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";
}

}  // namespace shYardMinesRunTest
