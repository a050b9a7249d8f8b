// The village's forest, played headless from the village's own image (build/disc/village.iso): the level
// loads its 201 trees of two colliding types from Levels/Village/EcoSystem/; the robot running north from the
// warp gate meets the first row's trunk at (-100, 20) and stays in front of it, while the same run east, over
// open ground, meets none. Two runs show the same pictures.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace shVillageForestRunTest {

std::filesystem::path VillageImage() { return ts::BuiltDisc() / "village.iso"; }

std::string VillageCommand(const tsTempDataRoot& folder, const std::string& pad) {
  return "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" + VillageImage().string() +
         "' --no-intro --headless --frame-hash --frames 900 --pad-script " + pad + " 2>&1";
}

constexpr const char* kForestLine =
    "gmEcosystemManager: 201 trees in 2 sprite groups, 2 types enabled, 2 colliding, from "
    "\"/Levels/Village/EcoSystem/\"\n";
constexpr const char* kTrunkMet = "gmEcoCollisionInstance: a moving model meets the trunk at (-100.00, 20.00)\n";

TEST(VillageForestRun, TheWalkerNorthMeetsATrunkAndTheWalkerEastNone) {
  ASSERT_TRUE(std::filesystem::exists(VillageImage())) << VillageImage();
  tsTempDataRoot folder;
  for (const char* pad : {"village_forest_walk.pad", "village_east_walk.pad"})
    folder.Write(pad, ts::CheckoutFile(std::string("tests/shell/") + pad));
  // North, east and north again, side by side.
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(
      {VillageCommand(folder, "village_forest_walk.pad"), VillageCommand(folder, "village_east_walk.pad"),
       VillageCommand(folder, "village_forest_walk.pad")},
      outputs);
  for (int status : statuses) EXPECT_EQ(status, 0);
  const std::string& north = outputs[0];
  const std::string& east = outputs[1];
  EXPECT_NE(north.find(kForestLine), std::string::npos) << north;
  EXPECT_NE(north.find(kTrunkMet), std::string::npos) << north;
  EXPECT_EQ(north.find("gmEcoCollisionInstance:", north.find(kTrunkMet) + 1), std::string::npos)
      << "the one trunk straight ahead, met once: " << north;
  EXPECT_NE(east.find(kForestLine), std::string::npos);
  EXPECT_EQ(east.find("gmEcoCollisionInstance:"), std::string::npos) << east;

  const std::vector<std::string> hashes = tsFrameHashes(north);
  ASSERT_GT(hashes.size(), 500u);
  std::vector<std::string> again = tsFrameHashes(outputs[2]);
  // Loading may take more refreshes in one run than the other: the shorter run's game frames are compared.
  const std::size_t frames = std::min(hashes.size(), again.size());
  EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + frames),
            std::vector<std::string>(hashes.begin(), hashes.begin() + frames))
      << "a second run shows the same pictures";
}

}  // namespace shVillageForestRunTest
