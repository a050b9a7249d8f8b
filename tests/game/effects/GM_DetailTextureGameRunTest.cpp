// The sample level's detail-textured patch in the game: the robot turns right round from its start until the
// flat patch south-west of it lies before the camera, some 5 to 9 units off. Its "DetailTexture" rule
// (fading out by 12 units) draws the detail's light and dark squares over the patch; on disc copies whose rule
// matches no texture, or fades out by 3 units, closer than the camera is, the same frame shows the patch plain,
// and both are alike pixel for pixel. Only the patch's pixels change: the rest of the ground, the robot and the
// soldiers are drawn as they are without the detail.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace detailTextureGameRunTest {

constexpr const char* kRule = "\t\tNotDefault \"DetailPatch\"\n\t\tNotDefault \"Textures/patchgrain\"\n\t\tNotDefault 12";

tlImage RunPatch(const std::vector<tsDiscChange>& changes, std::string& output) {
  const std::filesystem::path disc = ts::BuiltDisc();
  EXPECT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  tsTempDataRoot root;
  EXPECT_EQ(tsCopyDiscWithChanges(disc, root.Folder(), changes), "");
  // The right stick turns the robot and its camera right round to face the patch.
  root.Write("patch.pad", "0 0 -\n60 0 - 255 128 128 128\n200 0 - 128 128 128 128\n");
  const std::string command = "cd '" + root.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --data-root . --host-files --headless --pad-script patch.pad "
                              "--frames 500 --game-screenshot 200 2>&1";
  EXPECT_EQ(testsupport::RunCommand(command, output), 0) << output;
  tlImage picture;
  EXPECT_TRUE(tlReadPng(root.Folder() + "/game-screenshot-200.png", picture));
  return picture;
}

TEST(DetailTextureGameRun, ThePatchSeenFromBesideItShowsItsDetailAndNothingElseChanges) {
  std::string output;
  // The same copy as the others, its rule as the disc has it.
  const tlImage with = RunPatch({{"Levels/Sample/Materials/StaticSceneMaterialAssignment.tdb", kRule, kRule}}, output);
  const tlImage none = RunPatch({{"Levels/Sample/Materials/StaticSceneMaterialAssignment.tdb", kRule,
                             "\t\tNotDefault \"NoSuchTexture\"\n\t\tNotDefault \"Textures/patchgrain\"\n\t\tNotDefault 12"}},
                           output);
  const tlImage beyond = RunPatch({{"Levels/Sample/Materials/StaticSceneMaterialAssignment.tdb", kRule,
                               "\t\tNotDefault \"DetailPatch\"\n\t\tNotDefault \"Textures/patchgrain\"\n\t\tNotDefault 3"}},
                             output);
  ASSERT_EQ(with.width, 640);
  ASSERT_EQ(none.width, 640);
  ASSERT_EQ(beyond.width, 640);
  // The patch lies across the lower middle of the view; the ground round it is the sand's colour.
  EXPECT_EQ(with.At(300, 350) & 0xFFFFFF, none.At(300, 350) & 0xFFFFFF) << "plain where the detail is clear";
  EXPECT_EQ(none.At(160, 380) & 0xFFFFFF, 0xF8E8D8u) << "the sand beside the patch";
  int changed = 0;
  std::set<std::uint32_t> patchColours, plainColours;
  for (int y = 0; y < 448; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t a = with.At(x, y) & 0xFFFFFF, b = none.At(x, y) & 0xFFFFFF;
      EXPECT_EQ(beyond.At(x, y) & 0xFFFFFF, b) << "no detail beyond its fade end: " << x << "," << y;
      if (a == b) continue;
      ++changed;
      // Every change lies on the patch.
      EXPECT_TRUE(x >= 130 && x < 530 && y >= 310 && y < 392) << x << "," << y;
      patchColours.insert(a);
      plainColours.insert(b);
    }
  }
  EXPECT_GT(changed, 2000) << "the detail covers the patch";
  // The detail's light and dark squares add shades the plain patch does not have.
  int added = 0;
  for (std::uint32_t colour : patchColours) added += plainColours.count(colour) == 0;
  EXPECT_GE(added, 2);
}

}  // namespace detailTextureGameRunTest
