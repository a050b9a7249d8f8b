// The village's forest, played headless from the village's own image (build/disc/village.iso): the level
// loads its 201 trees of two colliding types from Levels/Village/EcoSystem/; the robot running north from the
// warp gate meets the first row's trunk at (-100, 20) and stays in front of it, while the same run east, over
// open ground, meets none. On the way the forest stands in the north-west as sprites; near the trunk the
// nearest firs are meshes of needles and bark, lit by the Sun baked into their vertex colours, which the
// instance's colour multiplier doubles. A robot that stops short of the row sees the near firs sway before a
// still camera; one that runs past the row sees a fir's crown fade in over six frames. From the gate the meadow
// before the row grows grass and the firs' shadows darken the ground at their feet. Two runs show the same
// pictures.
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
constexpr int kNearShot = 270;
constexpr int kMeshShot = 400;

std::filesystem::path VillageImage() { return ts::BuiltDisc() / "village.iso"; }

// Each run in a folder of its own with its pad script (its pictures apart from the others').
std::string VillageCommand(tsTempDataRoot& folder, const std::string& pad, const std::string& run,
                           const std::string& pictures = "--game-screenshot " + std::to_string(kSpriteShot) +
                                                         " --game-screenshot " + std::to_string(kNearShot) +
                                                         " --game-screenshot " + std::to_string(kMeshShot),
                           int frames = 900) {
  folder.Write(run + "/" + pad, ts::CheckoutFile("tests/shell/" + pad));
  return "cd '" + folder.Folder() + "/" + run + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" +
         VillageImage().string() + "' --no-intro --headless --frame-hash --frames " + std::to_string(frames) + " --pad-script " + pad + " " +
         pictures + " 2>&1";
}

constexpr const char* kForestLine =
    "gmEcosystemManager: 201 trees in 2 sprite groups, 2 types enabled, 2 colliding, from "
    "\"/Levels/Village/EcoSystem/\"\n";
// The promoted firs' bark and needles and the undergrowth's leaves and stone join the ecosystem's texture group,
// captured before their state blocks are compiled against it.
constexpr const char* kForestTextures = "gmEcosystemManager: 4 textures in the ecosystem's texture group, captured\n";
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
  ASSERT_NE(north.find(kForestTextures), std::string::npos) << north;
  EXPECT_GT(north.find(kForestTextures), north.find(kForestLine)) << "after the forest is read";
  EXPECT_NE(north.find(kTrunkMet), std::string::npos) << north;
  EXPECT_EQ(north.find("gmEcoCollisionInstance:", north.find(kTrunkMet) + 1), std::string::npos)
      << "the one trunk straight ahead, met once: " << north;
  EXPECT_NE(east.find(kForestLine), std::string::npos);
  EXPECT_EQ(east.find("gmEcoCollisionInstance:"), std::string::npos) << east;

  // Far trees are sprites of the tree texture: crown stripes over the sky and the grass. Near the trunk the
  // firs before the camera are promoted meshes of needles, opaque: no far sprite's constant opacity is left
  // on them. A face the Sun lights draws the needles' texels as they are (half the Sun's colour in the
  // vertices, doubled by the multiplier); the camera among the firs faces the row's shaded sides, lit by the
  // ambient share alone.
  const struct {
    const char* what;
    int shot, x, y;
    std::uint32_t rgb;
  } pixels[] = {
      {"a crown's dark stripe against the sky", kSpriteShot, 90, 160, 0x35812D},
      {"a far crown's light stripe", kSpriteShot, 35, 215, 0x2C6928},
      {"a far crown's dark stripe", kSpriteShot, 10, 215, 0x256022},
      {"the sky beside the forest", kSpriteShot, 150, 120, 0xB7D7EF},
      {"a near fir's sunlit needles before the camera", kNearShot, 150, 120, 0x2A6024},
      {"the same spot once the camera is among the firs: a shaded side", kMeshShot, 150, 120, 0x132D11},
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

// The robot stops short of the row of trunks (y 20) and the camera comes to rest behind it: the promoted firs
// at the left sway, their crowns' edges (shaded sides and sunlit ones) crossing the sky, while the sky and the
// farther firs stand still.
TEST(VillageForestRun, TheNearFirsSwayBeforeAStillCamera) {
  ASSERT_TRUE(std::filesystem::exists(VillageImage())) << VillageImage();
  tsTempDataRoot folder;
  const std::string pictures = "--game-screenshot 300 --game-screenshot 340 --game-screenshot 400";
  std::vector<std::string> outputs;
  const std::vector<int> statuses =
      testsupport::RunCommands({VillageCommand(folder, "village_forest_stand.pad", "stand", pictures, 420),
                                VillageCommand(folder, "village_forest_stand.pad", "again", pictures, 420)},
                               outputs);
  for (int status : statuses) EXPECT_EQ(status, 0);
  EXPECT_EQ(outputs[0].find("gmEcoCollisionInstance:"), std::string::npos) << "short of the trunks: " << outputs[0];
  tlImage shots[3];
  const int frames[3] = {300, 340, 400};
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/stand/game-screenshot-" + std::to_string(frames[i]) + ".png", shots[i]));
  constexpr std::uint32_t kSky = 0xB7D7EF;
  const struct {
    const char* what;
    int x, y;
    std::uint32_t rgb[3];
  } pixels[] = {
      {"a crown's shaded edge swings in over the sky", 70, 101, {kSky, 0x0F280E, 0x0F280E}},
      {"a crown's edge swings in later, part over the sky", 128, 128, {0xB2D2E8, kSky, 0x5B7E73}},
      {"a crown's edge swings away, leaving the sky", 123, 116, {0x193E15, kSky, kSky}},
      // The bark's foot in the firs' shadow, which the shadow texture lays over the ground there (0x503818 in
      // the open).
      {"a trunk's bark below a crown, still", 142, 230, {0x493A1A, 0x493A1A, 0x493A1A}},
      {"the needles' sunlit bands in a crown, still", 60, 150, {0x2F7128, 0x2F7128, 0x2F7128}},
      {"a farther fir, still", 180, 180, {0x347F2C, 0x347F2C, 0x347F2C}},
      {"the sky at the right, still", 500, 100, {kSky, kSky, kSky}},
  };
  for (const auto& p : pixels) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shots[i].At(p.x, p.y) & 0xFFFFFFu, p.rgb[i]) << p.what << ", frame " << frames[i];
  }
  const std::vector<std::string> hashes = tsFrameHashes(outputs[0]);
  const std::vector<std::string> again = tsFrameHashes(outputs[1]);
  ASSERT_GT(hashes.size(), 300u);
  const std::size_t n = std::min(hashes.size(), again.size());
  EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + n), std::vector<std::string>(hashes.begin(), hashes.begin() + n))
      << "a second run sways alike";
}

// Looking north from the gate at the row of firs 20 away: they are promoted meshes, and at their feet stand the
// undergrowth their layouts plant, cubes of leaves (the bushes) and of stone (the rocks) drawn over the lowest
// tier of needles and over the grass. They are opaque and textured: the leaves' dark green in front of the
// needles as in front of the grass, a rock's grey (a sprite's constant opacity left in the blend register once
// made them show what lies behind; before they had textures they were white).
TEST(VillageForestRun, TheFirsSeenFromTheGateStandAmongTheirBushesAndRocks) {
  ASSERT_TRUE(std::filesystem::exists(VillageImage())) << VillageImage();
  tsTempDataRoot folder;
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(
      {VillageCommand(folder, "village_forest_look.pad", "look", "--game-screenshot 200", 420)}, outputs);
  ASSERT_EQ(statuses[0], 0) << outputs[0];
  tlImage shot;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/look/game-screenshot-200.png", shot));
  const struct {
    const char* what;
    int x, y;
    std::uint32_t rgb;
  } pixels[] = {
      {"a bush's leaves before the lowest needles", 152, 224, 0x27521B},
      {"the same bush lower down", 152, 226, 0x264C19},
      // In the firs' shadow on the ground behind it (0x183008 before the firs cast shadows).
      {"a bush's leaves in front of the shaded ground", 280, 235, 0x1A3211},
      {"a rock's stone beside the first bushes", 181, 233, 0x515749},
      {"the trunk beside the first bush", 146, 224, 0x442D15},
  };
  for (const auto& p : pixels) EXPECT_EQ(shot.At(p.x, p.y) & 0xFFFFFFu, p.rgb) << p.what;
}

// The robot runs east from the gate and then north past the row of trunks, the camera following it among the
// firs: a fir's crown at the right, faded out while the camera passed within its fade radius, fades in again
// over six frames once the camera is beyond it, from the sky through part-opaque needles to the needles' own
// colour (the instance's opacity reaches the mesh's pixels through its colour multiplier). Two runs alike.
TEST(VillageForestRun, ANearFirsCrownFadesInOverSixFrames) {
  ASSERT_TRUE(std::filesystem::exists(VillageImage())) << VillageImage();
  tsTempDataRoot folder;
  const std::vector<int> frames = {396, 398, 400, 402, 404, 406};
  std::string pictures;
  for (int frame : frames) pictures += " --game-screenshot " + std::to_string(frame);
  std::vector<std::string> outputs;
  const std::vector<int> statuses =
      testsupport::RunCommands({VillageCommand(folder, "village_forest_fade.pad", "fade", pictures, 420),
                                VillageCommand(folder, "village_forest_fade.pad", "again", pictures, 420)},
                               outputs);
  for (int status : statuses) EXPECT_EQ(status, 0);
  const struct {
    int x, y;
    std::uint32_t rgb[6];
  } pixels[] = {
      {560, 100, {0xB7D7EF, 0x98B9CC, 0x678988, 0x456557, 0x2E4C35, 0x214222}},
      {620, 200, {0xB7D7EF, 0xA4C5D5, 0x749592, 0x4E715F, 0x315038, 0x1E3C20}},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    tlImage shot;
    ASSERT_TRUE(tlReadPng(folder.Folder() + "/fade/game-screenshot-" + std::to_string(frames[i]) + ".png", shot));
    for (const auto& p : pixels)
      EXPECT_EQ(shot.At(p.x, p.y) & 0xFFFFFFu, p.rgb[i]) << "(" << p.x << ", " << p.y << "), frame " << frames[i];
  }
  const std::vector<std::string> hashes = tsFrameHashes(outputs[0]);
  const std::vector<std::string> again = tsFrameHashes(outputs[1]);
  ASSERT_GT(hashes.size(), 300u);
  const std::size_t n = std::min(hashes.size(), again.size());
  EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + n), std::vector<std::string>(hashes.begin(), hashes.begin() + n))
      << "a second run fades alike";
}

// Looking north from the gate: the meadow's strip before the row of firs (its ground texture "meadow", which the
// village's grass rule names) stands under dark blades of grass (the sprite "GRASS") where the turf beside the
// robot is bare, and at the firs' feet the tree shadows' texture, drawn top-down around the camera, darkens the
// ground in the shadow colour, where the same look with the tree shadows turned off shows the ground lit. The
// grass and shadow passes repeat bit for bit in a second run.
TEST(VillageForestRun, TheMeadowGrowsGrassAndTheFirsShadowsDarkenTheGroundAtTheirFeet) {
  ASSERT_TRUE(std::filesystem::exists(VillageImage())) << VillageImage();
  tsTempDataRoot folder;
  // The same look over a copy of the disc that starts in the village with the tree shadows turned off.
  tsTempDataRoot unshaded;
  ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), unshaded.Folder(),
                                  {{"configs/0_defs.tmd", "String \"False\" \"levelDirectory\" \"\" \"\"",
                                    "String \"False\" \"levelDirectory\" \"Levels/Village/\" \"\""},
                                   {"configs/0_defs.tmd", "Bool \"False\" \"enableEcoSystemShadow\" true \"\"",
                                    "Bool \"False\" \"enableEcoSystemShadow\" false \"\""}}),
            "");
  unshaded.Write("village_forest_look.pad", ts::CheckoutFile("tests/shell/village_forest_look.pad"));
  const std::string unshadedCommand = "cd '" + unshaded.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                                      "' --data-root '" + unshaded.Folder() +
                                      "' --host-files --no-intro --headless --frames 420 --pad-script "
                                      "village_forest_look.pad --game-screenshot 200 2>&1";
  std::vector<std::string> outputs;
  const std::vector<int> statuses = testsupport::RunCommands(
      {VillageCommand(folder, "village_forest_look.pad", "look", "--game-screenshot 200", 420),
       VillageCommand(folder, "village_forest_look.pad", "again", "--game-screenshot 200", 420), unshadedCommand},
      outputs);
  for (std::size_t i = 0; i < statuses.size(); ++i) ASSERT_EQ(statuses[i], 0) << outputs[i];
  tlImage shot, unshadedShot;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/look/game-screenshot-200.png", shot));
  ASSERT_TRUE(tlReadPng(unshaded.Folder() + "/game-screenshot-200.png", unshadedShot));
  // Without the tree shadows the firs' feet stand on lit ground and the grass is as it was: the darkening is
  // the shadow texture's.
  const struct {
    const char* what;
    int x, y;
    std::uint32_t rgb;
  } unshadedPixels[] = {
      {"the ground at the firs' feet, lit", 530, 242, 0x488030},
      {"the ground at the firs' feet, lit, further right", 560, 242, 0x488028},
      {"grass blades over the meadow", 300, 300, 0x285010},
      {"bare turf, lit, before the robot", 600, 420, 0x407820},
  };
  for (const auto& p : unshadedPixels) EXPECT_EQ(unshadedShot.At(p.x, p.y) & 0xFFFFFFu, p.rgb) << p.what;
  constexpr std::uint32_t kLitTurf = 0x437A25;
  const struct {
    const char* what;
    int x, y;
    std::uint32_t rgb;
  } pixels[] = {
      {"bare turf, lit, before the robot", 600, 420, kLitTurf},
      {"bare turf, lit, at the left", 150, 420, 0x407823},
      {"grass blades over the meadow", 300, 300, 0x2D5414},
      {"grass blades over the meadow at the left", 200, 270, 0x1E380D},
      {"the ground at the firs' feet in their shadow", 530, 242, 0x325033},
      {"the ground at the firs' feet in their shadow, further right", 560, 242, 0x32532C},
  };
  for (const auto& p : pixels) EXPECT_EQ(shot.At(p.x, p.y) & 0xFFFFFFu, p.rgb) << p.what;
  // Shadowed ground is darker than the lit turf: less red and green, and less in all; its blue is the shadow
  // colour's.
  for (const auto& p : pixels) {
    if (std::string(p.what).find("shadow") == std::string::npos) continue;
    const std::uint32_t rgb = shot.At(p.x, p.y);
    for (int shift : {8, 16}) EXPECT_LT(rgb >> shift & 0xFF, kLitTurf >> shift & 0xFF) << p.what;
    EXPECT_LT((rgb & 0xFF) + (rgb >> 8 & 0xFF) + (rgb >> 16 & 0xFF),
              (kLitTurf & 0xFF) + (kLitTurf >> 8 & 0xFF) + (kLitTurf >> 16 & 0xFF))
        << p.what;
  }
  const std::vector<std::string> hashes = tsFrameHashes(outputs[0]);
  const std::vector<std::string> again = tsFrameHashes(outputs[1]);
  ASSERT_GT(hashes.size(), 200u);
  const std::size_t n = std::min(hashes.size(), again.size());
  EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + n), std::vector<std::string>(hashes.begin(), hashes.begin() + n))
      << "a second run grows the same grass and casts the same shadows";
}

}  // namespace shVillageForestRunTest
