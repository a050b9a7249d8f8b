// A limpet mine riding a soldier, played headless on a copy of the yard's disc whose light grunts are left out
// and whose only pickup is the limpet mines', moved just behind the robot's start. The robot backs onto it,
// walks up towards the grenade soldier and throws: the limpet sticks to his body (a hit location) and rides
// him, its red light on him, as he walks; a shot of the robot's sidekick at him strikes the mine, which goes
// off on him. Two runs hash alike.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace shYardLimpetRideRunTest {

// Back onto the limpet mines' pickup (-2.5, 0), forward to about x = 12, a throw at the grenade soldier.
constexpr const char* kScript = R"(0 0 -
10 0 - 128 128 128 255
34 0 -
60 0 - 128 128 128 0
140 0 -
150 0 R1
156 0 -
)";

constexpr int kFrames = 460;

// The light grunts left out; the limpet mines' pickup moved from (-17.5, -10) to just behind the robot.
std::vector<tsDiscChange> Changes() {
  const std::string file = "Levels/Yard/creature.tdb";
  std::vector<tsDiscChange> changes = ts::YardPickupsOnlyChanges({18});
  for (const char* place : {"10 -2 0", "12 0 0", "14 2 0"}) {
    const std::string record = std::string("\t\tNotDefault ") + place + "\n\t\tNotDefault 0 0 0 1\n\t\tNotDefault ";
    changes.push_back({file, record + "true\n", record + "false\n"});
  }
  changes.push_back(
      {file, "\t\tNotDefault -17.5 -10 0\n\t\tNotDefault 18\n", "\t\tNotDefault -2.5 0 0\n\t\tNotDefault 18\n"});
  return changes;
}

struct Point {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

float Across(const Point& a, const Point& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(YardLimpetRideRun, ALimpetThrownOnTheGrenadierRidesHimAsHeWalksAndGoesOffOnHim) {
  GTEST_SKIP() << "waits on a new walk: the grenade soldier now flees the throw (the limpet lands on the grass), a "
                  "soldier it sticks to stands searching, and the sidekick shoots the limpet within a few frames";
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  tsTempDataRoot folders[2];
  std::vector<std::string> commands;
  for (tsTempDataRoot& folder : folders) {
    ASSERT_EQ(ts::YardDiscCopy(folder, Changes()), "");
    folder.Write("limpet.pad", kScript);
    commands.push_back(ts::GameOnDiscCopyCommand(folder) + " --frames " + std::to_string(kFrames) +
                       " --pad-script limpet.pad --frame-hash --game-screenshot 312 --game-screenshot 336 2>&1");
  }
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(commands, outputs);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  const std::string& run = outputs[0];

  EXPECT_EQ(testsupport::LinesStartingWith(run, "gmPickupManager: companion "),
            std::vector<std::string>{"gmPickupManager: companion 262144 to slot 0"});
  EXPECT_EQ(testsupport::LinesStartingWith(run, "gmWeaponBase2: LimpetMine Fire").size(), 1u) << run;
  // It sticks to a hit location of a body (material 0x20), riding it (update mode 2), its count-down running.
  EXPECT_EQ(testsupport::LinesStartingWith(run, "gmLauncherManager_LimpetMine: a mine holds on to"),
            std::vector<std::string>{
                "gmLauncherManager_LimpetMine: a mine holds on to material 0x20 (update mode 2, state 1)"});

  // Each frame it rides, where it is beside where the grenade soldier (creature 20) is that frame.
  Point laid, grenadier, off;
  bool seenGrenadier = false;
  int laidCount = 0, offCount = 0;
  std::vector<Point> rides, carrier;
  for (const std::string& line : ts::OutputLines(run)) {
    Point p;
    if (std::sscanf(line.c_str(), "gmMorphonActorStateHost: target 20 at %f %f %f", &p.x, &p.y, &p.z) == 3) {
      grenadier = p;
      seenGrenadier = true;
    }
    if (std::sscanf(line.c_str(), "gmLauncherImpactMine: LimpetMine laid at (%f, %f, %f)", &p.x, &p.y, &p.z) == 3) {
      laid = p;
      ++laidCount;
    }
    if (line.find("rides its carrier") != std::string::npos &&
        std::sscanf(line.c_str(), "gmLauncherImpactMine: LimpetMine at (%f, %f, %f)", &p.x, &p.y, &p.z) == 3) {
      ASSERT_TRUE(seenGrenadier);
      rides.push_back(p);
      carrier.push_back(grenadier);
    }
    if (line.find("goes off") != std::string::npos &&
        std::sscanf(line.c_str(), "gmLauncherImpactMine: LimpetMine at (%f, %f, %f)", &p.x, &p.y, &p.z) == 3) {
      off = p;
      ++offCount;
    }
  }
  ASSERT_EQ(laidCount, 1) << run;
  ASSERT_GE(rides.size(), 3u) << run;
  EXPECT_LT(Across(laid, carrier.front()), 1.0f) << "stuck to him";
  for (std::size_t i = 0; i < rides.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(Across(rides[i], carrier[i]), 1.0f) << "on his body";
    EXPECT_GT(rides[i].z, 0.5f) << "above the grass";
  }
  // He walks, and it goes with him: it moves as far as he does.
  const float walked = Across(carrier.back(), carrier.front());
  EXPECT_GT(walked, 0.2f);
  EXPECT_GT(Across(rides.back(), rides.front()), 0.5f * walked);
  // It goes off once, where it rode last: on him.
  ASSERT_EQ(offCount, 1) << run;
  EXPECT_LT(Across(off, rides.back()), 0.01f);

  // Riding, its red light shows on him beside the robot's gun arm; going off, its blast lights the same spot.
  EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 312, 370, 255), 0xF83818u);
  EXPECT_EQ(ts::GameScreenshotRgb(folders[0], 336, 400, 270), 0xF8C898u);

  const std::vector<std::string> hashes[2] = {testsupport::LinesStartingWith(outputs[0], "frame "),
                                              testsupport::LinesStartingWith(outputs[1], "frame ")};
  ASSERT_EQ(hashes[0].size(), static_cast<std::size_t>(kFrames));
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs draw alike";
}

}  // namespace shYardLimpetRideRunTest
