// The flak cannon on the yard, played headless on a copy of the yard's disc whose only pickup is the flak
// cannon's. The robot backs away from the soldiers along the middle of the yard, steps right onto the flak
// cannon's pickup west of the row on y = -5, walks forward and left until it faces the grunts on y = -2, and
// fires two shells. Each leaves along the robot's aim; its sensor, widening as it flies, meets a soldier and
// the shell bursts in the air short of the grunts, its area damage reaching them and its flash filling the
// middle of the picture. Two runs draw alike. The soldiers fight the robot from the start: the light grunts
// volley from their row, and the grenade soldier comes out past them towards the robot, off to its right and
// out of the shells' way, so both shells burst on grunt 10, the nearest. With the grenade soldier left out, the
// robot walks on towards the light grunts and its shells burst nearer them, reaching all three.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace shYardFlakRunTest {

// Back to x -20, right onto the pickup at (-20, -5), forward and left to y -2, two shots.
constexpr const char* kFlakScript = R"(0 0 -
10 0 - 128 128 128 255
122 0 - 128 128 255 128
142 0 - 128 128 0 60
182 0 - 128 128 128 0
188 0 - 128 128 128 128
240 0 R1
246 0 -
300 0 R1
306 0 -
)";

// The same walk, then on towards the grunts to x -6 before the two shots.
constexpr const char* kFlakNearScript = R"(0 0 -
10 0 - 128 128 128 255
122 0 - 128 128 255 128
142 0 - 128 128 0 60
182 0 - 128 128 128 0
230 0 - 128 128 128 128
250 0 R1
256 0 -
300 0 R1
306 0 -
)";

struct Point {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

// The yard's light grunts where they stand.
const Point kGrunts[] = {{10, -2, 0}, {12, 0, 0}, {14, 2, 0}};

bool PointAfter(const std::string& line, const char* format, Point& p) {
  return std::sscanf(line.c_str(), format, &p.x, &p.y, &p.z) == 3;
}

// What a run's lines tell of its shells.
struct FlakShots {
  std::vector<Point> launches, bursts;
  std::vector<unsigned> sensed;  // the type bits each sensor met
  int damaged = 0;
};

FlakShots ShotsOf(const std::string& run) {
  FlakShots shots;
  for (const std::string& line : ts::OutputLines(run)) {
    Point p;
    float amount = 0.0f, health = 0.0f;
    unsigned creature = 0, type = 0;
    if (PointAfter(line, "gmFlakBurstWeapon: a shell leaves (%f, %f, %f)", p)) shots.launches.push_back(p);
    if (PointAfter(line, "gmFlakBurstProjectile: a shell bursts at (%f, %f, %f)", p)) shots.bursts.push_back(p);
    if (std::sscanf(line.c_str(), "gmWeaponEmptyCollisionHandler: a flak shell's sensor meets type 0x%x at (%f, %f, %f)",
                    &type, &p.x, &p.y, &p.z) == 4)
      shots.sensed.push_back(type);
    if (std::sscanf(line.c_str(),
                    "gmAreaDamageCollisionHandler: a flak burst at (%f, %f, %f) deals %f to creature %u, health %f",
                    &p.x, &p.y, &p.z, &amount, &creature, &health) == 6) {
      // (The grenade soldier's riot shield, facing a burst, takes its damage: he is then dealt 0.)
      if (amount > 0.0f) ++shots.damaged;
    }
  }
  return shots;
}

// Each shell flew out along the aim and burst in the air short of the grunts, within its radius of one.
void ExpectBurstsShortOfTheGrunts(const FlakShots& shots, int damaged) {
  ASSERT_EQ(shots.launches.size(), 2u);
  ASSERT_EQ(shots.bursts.size(), 2u) << "one burst for each shell";
  for (std::size_t i = 0; i < shots.bursts.size(); ++i) {
    SCOPED_TRACE(i);
    const Point& b = shots.bursts[i];
    EXPECT_GT(b.x, shots.launches[i].x + 5.0f) << "it flew out along the aim first";
    EXPECT_NEAR(b.y, shots.launches[i].y, 0.01f) << "straight";
    EXPECT_NEAR(b.z, shots.launches[i].z, 0.01f) << "in the air, at the muzzle's height";
    float nearest = 1e9f;
    for (const Point& g : kGrunts) nearest = std::fmin(nearest, std::hypot(b.x - g.x, b.y - g.y));
    EXPECT_LT(nearest, 10.0f) << "within the burst's radius of a grunt";
    EXPECT_LT(b.x, 10.0f) << "short of the grunts: the sensor reached them first";
  }
  EXPECT_EQ(shots.damaged, damaged) << "each creature each burst hurt";
}

TEST(YardFlakRun, TheFlakCannonsShellsBurstInTheAirNearTheGruntsAndDamageThem) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  // Two runs of the whole yard's soldiers, one with the grenade soldier left out.
  tsTempDataRoot folders[3];
  std::vector<std::string> commands;
  for (int i = 0; i < 3; ++i) {
    tsTempDataRoot& folder = folders[i];
    std::vector<tsDiscChange> changes = ts::YardPickupsOnlyChanges({15});
    if (i == 2) changes.push_back(ts::YardGrenadierAwayChange());
    ASSERT_EQ(ts::YardDiscCopy(folder, changes), "");
    folder.Write("flak.pad", i == 2 ? kFlakNearScript : kFlakScript);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) + " --frames 900 --pad-script flak.pad --frame-hash" +
                       (i == 2 ? " --game-screenshot 524" : " --game-screenshot 512") + " 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];

  for (int i : {0, 2}) {
    SCOPED_TRACE(i == 0 ? "with the grenade soldier" : "without the grenade soldier");
    const std::vector<std::string> pickups = testsupport::LinesStartingWith(outputs[i], "gmPickupManager: companion ");
    ASSERT_EQ(pickups.size(), 1u) << outputs[i];
    EXPECT_EQ(pickups[0], "gmPickupManager: companion 32768 to slot 0") << "the flak cannon, the copy's one pickup";
    const FlakShots shots = ShotsOf(outputs[i]);
    // With him, the grenade soldier is away to the robot's right, and both bursts reach grunt 10 alone (the
    // others stand or step beyond the burst's reach); without him each burst reaches all three grunts. Each
    // sensor meets a grunt as it stands in its fight: its body (type 0x20010) or first one of its hit locations
    // (0x20).
    ExpectBurstsShortOfTheGrunts(shots, i == 0 ? 2 : 6);
    const std::vector<unsigned> sensed =
        i == 0 ? std::vector<unsigned>{0x20010u, 0x20u} : std::vector<unsigned>{0x20u, 0x20010u};
    EXPECT_EQ(shots.sensed, sensed) << "each set off by its sensor meeting a grunt";
  }

  // The grenade soldier fires his volleys from the robot's right, well off the shells' line (y -2).
  int grenadierVolleys = 0;
  for (const std::string& line : ts::OutputLines(outputs[0])) {
    int count = 0;
    Point at;
    if (std::sscanf(line.c_str(), "gmCreatureMediumGrunt.volley 20 %d at (%f, %f)", &count, &at.x, &at.y) != 3)
      continue;
    ++grenadierVolleys;
    EXPECT_LT(at.y, -8.0f) << line;
  }
  EXPECT_GE(grenadierVolleys, 2) << outputs[0];

  // The first burst's flash in the middle of the picture, its yellow core and white rim, the sky clear beside it.
  EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 512, 332, 184), 0xF8F8C0u);
  EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 512, 300, 190), 0xF8F8F8u);
  EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 512, 250, 150), 0xB8D8F0u) << "the sky";
  // Without him, the first burst's flash nearer the robot, its yellow core and the white bar across it, the sky
  // clear beside it.
  EXPECT_EQ(ts::GameScreenshotRgb(folders[2], 524, 334, 179), 0xF8F898u);
  EXPECT_EQ(ts::GameScreenshotRgb(folders[2], 524, 340, 185), 0xF8F8F8u);
  EXPECT_EQ(ts::GameScreenshotRgb(folders[2], 524, 470, 150), 0xB8D8F0u) << "the sky";

  const std::vector<std::string> hashes[2] = {testsupport::LinesStartingWith(outputs[0], "frame "),
                                              testsupport::LinesStartingWith(outputs[1], "frame ")};
  ASSERT_GT(hashes[0].size(), 800u);
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace shYardFlakRunTest
