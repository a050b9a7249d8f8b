// The sample level's detail-textured patch in the game: the robot turns right from its start until the
// flat patch south-west of it lies before the camera, some 5 to 9 units off. Its "DetailTexture" rule
// (fading out by 12 units) draws the detail's light and dark squares over the patch; on disc copies whose rule
// matches no texture, or fades out by 3 units, closer than the camera is, the same frame shows the patch plain,
// and both are alike pixel for pixel. Only the patch's pixels change: the rest of the ground and the robot are
// drawn as they are without the detail. The view from beside the patch is played on copies that spawn the
// player alone ("spawnCreatures" "PlayerOnly"): the soldiers now come at the robot as it turns, one stands on
// the patch and their bolts' glow lies over the robot, and with them in view the turn ends elsewhere.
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

// The right stick, held right for 28 frames, turns the robot and its camera to face the patch from beside it.
constexpr const char* kBesidePad = "0 0 -\n60 0 - 255 128 128 128\n88 0 - 128 128 128 128\n";
// The robot walks out along +x past the boxes, then the right stick turns the view right round to the
// south-west: the patch lies ahead across the level, its nearest corner some 14 units from the camera (which
// stands near (8.6, 1.6), 2 units up), beyond the rule's fade end of 12.
constexpr const char* kAcrossPad = "0 0 -\n10 0 - 128 128 128 20\n150 0 - 255 128 128 128\n200 0 - 128 128 128 128\n";

// The frame `shot` of a run on a disc copy with the changes, played from the pad script.
tlImage RunPatch(const std::vector<tsDiscChange>& changes, std::string& output, const char* pad = kBesidePad,
                 int frames = 500, int shot = 200) {
  const std::filesystem::path disc = ts::BuiltDisc();
  EXPECT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  tsTempDataRoot root;
  EXPECT_EQ(tsCopyDiscWithChanges(disc, root.Folder(), changes), "");
  root.Write("patch.pad", pad);
  const std::string name = "game-screenshot-" + std::to_string(shot) + ".png";
  const std::string command = "cd '" + root.Folder() + "' && '" + ROBOTS_GAME_PROGRAM +
                              "' --no-intro --data-root . --host-files --headless --pad-script patch.pad --frames " +
                              std::to_string(frames) + " --game-screenshot " + std::to_string(shot) + " 2>&1";
  EXPECT_EQ(testsupport::RunCommand(command, output), 0) << output;
  tlImage picture;
  EXPECT_TRUE(tlReadPng(root.Folder() + "/" + name, picture));
  return picture;
}

TEST(DetailTextureGameRun, ThePatchSeenFromBesideItShowsItsDetailAndNothingElseChanges) {
  std::string output;
  const tsDiscChange alone{"configs/0_defs.tmd", "\"spawnCreatures\" \"All\"", "\"spawnCreatures\" \"PlayerOnly\""};
  // The same copy as the others, its rule as the disc has it.
  const tlImage with = RunPatch({{"Levels/Sample/Materials/StaticSceneMaterialAssignment.tdb", kRule, kRule}, alone}, output);
  const tlImage none = RunPatch({{"Levels/Sample/Materials/StaticSceneMaterialAssignment.tdb", kRule,
                             "\t\tNotDefault \"NoSuchTexture\"\n\t\tNotDefault \"Textures/patchgrain\"\n\t\tNotDefault 12"}, alone},
                           output);
  const tlImage beyond = RunPatch({{"Levels/Sample/Materials/StaticSceneMaterialAssignment.tdb", kRule,
                               "\t\tNotDefault \"DetailPatch\"\n\t\tNotDefault \"Textures/patchgrain\"\n\t\tNotDefault 3"}, alone},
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

// Seen from across the level, beyond its fade end of 12 units, the patch shows no detail: the frame is the
// same, pixel for pixel, as on a copy whose rule matches no texture. On a copy whose detail fades out only by
// 60 units the same frame shows the detail on the patch, so the patch is in view and only its distance hides it.
TEST(DetailTextureGameRun, ThePatchSeenFromBeyondItsFadeEndShowsNoDetail) {
  std::string output;
  const auto rule = [](const char* texture, const char* fadeEnd) {
    return std::string("\t\tNotDefault \"") + texture + "\"\n\t\tNotDefault \"Textures/patchgrain\"\n\t\tNotDefault " +
           fadeEnd;
  };
  const char* file = "Levels/Sample/Materials/StaticSceneMaterialAssignment.tdb";
  const tlImage real = RunPatch({{file, kRule, kRule}}, output, kAcrossPad, 720, 440);
  const tlImage none = RunPatch({{file, kRule, rule("NoSuchTexture", "12")}}, output, kAcrossPad, 720, 440);
  const tlImage longer = RunPatch({{file, kRule, rule("DetailPatch", "60")}}, output, kAcrossPad, 720, 440);
  ASSERT_EQ(real.width, 640);
  ASSERT_EQ(none.width, 640);
  ASSERT_EQ(longer.width, 640);
  int different = 0, shown = 0;
  for (int y = 0; y < 448; ++y) {
    for (int x = 0; x < 640; ++x) {
      different += (real.At(x, y) & 0xFFFFFF) != (none.At(x, y) & 0xFFFFFF);
      shown += (longer.At(x, y) & 0xFFFFFF) != (none.At(x, y) & 0xFFFFFF);
    }
  }
  EXPECT_EQ(different, 0) << "no detail beyond 12 units";
  EXPECT_GT(shown, 100) << "the patch is in view: fading out by 60 units its detail shows";
}

}  // namespace detailTextureGameRunTest
