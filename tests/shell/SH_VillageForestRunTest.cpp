// The village's forest, played headless from the village's own image (build/disc/village.iso): the level
// loads its 204 trees of two colliding types from Levels/Village/EcoSystem/; the robot running north from the
// warp gate meets the first row's trunk at (-100, 20) and stays in front of it, while the same run east, over
// open ground, meets none. On the way the forest stands in the north-west as sprites, the copse near the way
// as meshes. Two runs show the same pictures. Standing still at the gate, the near trees sway as meshes.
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

// The picture of the walk north in which the forest's sprites stand at the left behind the copse's meshes.
constexpr int kSpriteShot = 120;

std::filesystem::path VillageImage() { return ts::BuiltDisc() / "village.iso"; }

// Each run in a folder of its own with its pad script (its pictures apart from the others').
std::string VillageCommand(tsTempDataRoot& folder, const std::string& pad, const std::string& run,
                           const std::string& pictures = "--game-screenshot " + std::to_string(kSpriteShot)) {
  folder.Write(run + "/" + pad, ts::CheckoutFile("tests/shell/" + pad));
  return "cd '" + folder.Folder() + "/" + run + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" +
         VillageImage().string() + "' --no-intro --headless --frame-hash --frames 900 --pad-script " + pad + " " +
         pictures + " 2>&1";
}

constexpr const char* kForestLine =
    "gmEcosystemManager: 204 trees in 2 sprite groups, 2 types enabled, 2 colliding, from "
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

  // Far trees are sprites of the tree texture (crown stripes over the grass); the copse near the way is meshes.
  const struct {
    const char* what;
    int x, y;
    std::uint32_t rgb;
  } pixels[] = {
      {"a far crown's light stripe", 35, 215, 0x286828},
      {"a far crown's dark stripe", 10, 215, 0x206020},
      {"a near tree of the copse, a mesh", 100, 150, 0xF8F8F8},
      {"the sky beside it", 300, 150, 0xB8D8F0},
  };
  for (const auto& p : pixels) {
    tlImage image;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/north/game-screenshot-" + std::to_string(kSpriteShot) + ".png", image));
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

// The pixel of a run's picture, without alpha.
std::uint32_t Pixel(const tsTempDataRoot& folder, const std::string& run, int shot, int x, int y) {
  tlImage image;
  if (!tlReadPng(folder.Folder() + "/" + run + "/game-screenshot-" + std::to_string(shot) + ".png", image))
    return 0xFF000000u;
  return image.At(x, y) & 0xFFFFFFu;
}

TEST(VillageForestRun, NearTreesStandAsSwayingMeshesBeforeTheSpritesOfTheFarForest) {
  ASSERT_TRUE(std::filesystem::exists(VillageImage())) << VillageImage();
  tsTempDataRoot folder;
  // The walker stands still: only the sway moves the near trees between the two pictures.
  constexpr int kFirst = 100, kSecond = 110;
  const std::string pictures = "--game-screenshot " + std::to_string(kFirst) + " --game-screenshot " + std::to_string(kSecond);
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(
      {VillageCommand(folder, "village_stand_still.pad", "first", pictures),
       VillageCommand(folder, "village_stand_still.pad", "second", pictures)},
      outputs);
  for (int status : statuses) EXPECT_EQ(status, 0);
  const struct {
    const char* what;
    int shot, x, y;
    std::uint32_t rgb;
  } pixels[] = {
      // The near trees are meshes (their untextured boxes lit white), the sprites under them hidden.
      {"a near tree's crown", kFirst, 60, 150, 0xF8F8F8},
      {"the same crown a moment later", kSecond, 60, 150, 0xF8F8F8},
      {"a crown's top edge", kFirst, 117, 30, 0xF8F8F8},
      {"the edge swayed away: sky", kSecond, 117, 30, 0xB8D8F0},
      // Past the promotion range the forest stays sprites.
      {"a far sprite's crown", kFirst, 3, 190, 0x286828},
      {"the open sky", kFirst, 300, 150, 0xB8D8F0},
  };
  for (const auto& p : pixels) EXPECT_EQ(Pixel(folder, "first", p.shot, p.x, p.y), p.rgb) << p.what;
  const std::vector<std::string> first = tsFrameHashes(outputs[0]);
  const std::vector<std::string> second = tsFrameHashes(outputs[1]);
  ASSERT_GT(first.size(), 500u);
  const std::size_t frames = std::min(first.size(), second.size());
  EXPECT_EQ(std::vector<std::string>(second.begin(), second.begin() + frames),
            std::vector<std::string>(first.begin(), first.begin() + frames))
      << "the sway is the same in both runs";
  for (int shot : {kFirst, kSecond})
    EXPECT_EQ(Pixel(folder, "second", shot, 117, 30), Pixel(folder, "first", shot, 117, 30)) << shot;
}

}  // namespace shVillageForestRunTest
