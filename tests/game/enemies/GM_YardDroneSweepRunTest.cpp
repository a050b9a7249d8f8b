// The sentry drone's patrol sweep, frame by frame, played headless on a copy of the yard with the wall pen alone
// (tests/game/enemies/drone_sweep.pad).
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_YardRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace yardDroneSweepRunTest {

constexpr int c_frames = 1400;

std::vector<tsDiscChange> DroneOnTheHillChanges() {
  const std::string file = "Levels/Yard/creature.tdb";
  std::vector<tsDiscChange> changes = {ts::YardGateArrivalChange(35.0f, 30.0f, -90.0f)};
  const std::string drone = "\t\tObjectId:       2020\n";
  changes.push_back({file, drone + "\t\tNotDefault -6 -50 0\n\t\tNotDefault 0.7071068 0 0 -0.7071068\n",
                     drone + "\t\tNotDefault 20 -36 0\n\t\tNotDefault 1 0 0 0\n"});
  const std::string generator = "\t~CreatureGenerator\n\t{\n\t\tObjectId:       2030\n";
  changes.push_back({file, generator,
                     "\t~CommandNode\n\t{\n\t\tObjectId:       2021\n\t\tNotDefault 24 -36 0\n\t\tDefault\n\t\tNotDefault 10\n"
                     "\t\tNotDefault 1 2022\n\t}\n"
                     "\t~CommandNode\n\t{\n\t\tObjectId:       2022\n\t\tNotDefault 42 -36 3.5\n\t\tDefault\n\t\tNotDefault 10\n"
                     "\t\tNotDefault 1 2021\n\t}\n" +
                         generator});
  return ts::JoinedChanges(
      changes, ts::YardCreaturesLeftOutChanges(ts::JoinedIds(
                   ts::JoinedIds({10, 11, 12, 20, 2000, 2001, 2010}, ts::YardWallPenGuerrillaIds()), ts::YardWallPenJetBikeIds())));
}

TEST(YardDroneSweep, TheDroneHugsTheHillAcrossItsBeatTurnsAtItsEndsThenRetreatsFromTheRobot) {
  ASSERT_TRUE(std::filesystem::exists(ts::YardImage())) << ts::YardImage();
  const std::string script = ts::CheckoutFile("tests/game/enemies/drone_sweep.pad");
  ASSERT_FALSE(script.empty());
  const std::vector<ts::GamePicturePixel> pictures = {{"", 30, 0, 0, 0}, {"", 60, 0, 0, 0}, {"", 90, 0, 0, 0},
                                                      {"", 120, 0, 0, 0}, {"", 400, 0, 0, 0}, {"", 550, 0, 0, 0}};
  tsTempDataRoot runs[2];
  std::vector<std::string> outputs;
  ts::TwoYardRuns(runs, script, c_frames, pictures, outputs, DroneOnTheHillChanges(), ts::YardGuerrillaAndJetBikePoolsLeftOut,
                  false, true);
  if (!outputs.empty()) ts::KeepYardRun(runs[0], outputs[0]);
  if (HasFatalFailure()) return;
}

}  // namespace yardDroneSweepRunTest
