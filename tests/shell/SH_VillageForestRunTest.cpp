// The village's forest, played headless from the village's own image (build/disc/village.iso): the level
// loads its 201 trees of two colliding types from Levels/Village/EcoSystem/; the robot running north from the
// warp gate meets the first row's trunk at (-100, 20) and stays in front of it, while the same run east, over
// open ground, meets none. On the way the forest stands in the north-west as sprites; at the trunk the
// nearest tree is a mesh filling the view. Two runs show the same pictures.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace shVillageForestRunTest {

// The pictures of the walk north: the forest's sprites at the left; the walker at the trunk, a mesh before the
// camera.
constexpr int kSpriteShot = 120;
constexpr int kMeshShot = 400;

std::filesystem::path VillageImage() { return ts::BuiltDisc() / "village.iso"; }

// Each run in a folder of its own with its pad script (its pictures apart from the others').
std::string VillageCommand(tsTempDataRoot& folder, const std::string& pad, const std::string& run,
                           const std::string& pictures = "--game-screenshot " + std::to_string(kSpriteShot) +
                                                         " --game-screenshot " + std::to_string(kMeshShot)) {
  folder.Write(run + "/" + pad, ts::CheckoutFile("tests/shell/" + pad));
  return "cd '" + folder.Folder() + "/" + run + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" +
         VillageImage().string() + "' --no-intro --headless --frame-hash --frames 900 --pad-script " + pad + " " +
         pictures + " 2>&1";
}

constexpr const char* kForestLine =
    "gmEcosystemManager: 201 trees in 2 sprite groups, 2 types enabled, 2 colliding, from "
    "\"/Levels/Village/EcoSystem/\"\n";
constexpr const char* kTrunkMet = "gmEcoCollisionInstance: a moving model meets the trunk at (-100.00, 20.00)\n";

TEST(VillageForestRun, TheWalkerNorthMeetsATrunkAndTheWalkerEastNone) {
  ASSERT_TRUE(std::filesystem::exists(VillageImage())) << VillageImage();
  tsTempDataRoot folder;
  // North, east and north again, side by side.
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(
      {VillageCommand(folder, "village_forest_walk.pad", "north"), VillageCommand(folder, "village_east_walk.pad", "east"),
       VillageCommand(folder, "village_forest_walk.pad", "again")},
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

  // Far trees are sprites of the tree texture: crown stripes over the sky and the grass. At the trunk the
  // tree before the camera is promoted: its mesh (untextured, lit white) stands where the sky was.
  const struct {
    const char* what;
    int shot, x, y;
    std::uint32_t rgb;
  } pixels[] = {
      {"a crown's dark stripe against the sky", kSpriteShot, 90, 160, 0x308028},
      {"a far crown's light stripe", kSpriteShot, 35, 215, 0x286828},
      {"a far crown's dark stripe", kSpriteShot, 10, 215, 0x206020},
      {"the sky beside the forest", kSpriteShot, 150, 120, 0xB8D8F0},
      {"the near tree's mesh there at the trunk", kMeshShot, 150, 120, 0xF8F8F8},
  };
  for (const auto& p : pixels) {
    tlImage image;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/north/game-screenshot-" + std::to_string(p.shot) + ".png", image));
    EXPECT_EQ(image.At(p.x, p.y) & 0xFFFFFFu, p.rgb) << p.what;
  }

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
