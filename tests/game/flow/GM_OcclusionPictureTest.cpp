// The sample level's baked occlusion as the player sees it at the start, with the configuration's
// "enableOcclusion" on (the disc as built) and off (a copy of the disc whose configuration turns it off). Left
// of the way ahead stand the wall and, on it, the level's invisible occluder plane; behind them the group whose
// post would show its top over both. The level's one observer cell hides the group: with occlusion on the post
// is culled and the plane never drawn, so the sky shows above the wall; with it off both are drawn.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_PicturePixels.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace occlusionPictureTest {

constexpr const char* kShot = "267";

tlImage Shot(const tsTempDataRoot& folder, const std::string& dataRoot) {
  const std::string root = dataRoot.empty() ? "" : " --data-root '" + dataRoot + "' --host-files";
  const std::string command = "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --no-intro" + root +
                              " --headless --frames 460 --game-screenshot " + kShot + " 2>&1";
  std::string output;
  EXPECT_EQ(testsupport::RunCommand(command, output), 0) << output;
  tlImage picture;
  EXPECT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-" + kShot + ".png", picture));
  return picture;
}

TEST(OcclusionPicture, WithOcclusionOnTheHiddenPostIsCulledAndTheOccluderPlaneNeverDrawn) {
  const std::filesystem::path disc = ts::BuiltDisc();
  ASSERT_TRUE(std::filesystem::exists(disc / "GMD/gmd.zip"));
  tsTempDataRoot onFolder, offFolder, offDisc;
  ASSERT_EQ(tsCopyDiscWithChanges(disc, offDisc.Folder(),
                                  {{"configs/0_defs.tmd", "\"enableOcclusion\" true", "\"enableOcclusion\" false"}}),
            "");
  const tlImage on = Shot(onFolder, "");
  const tlImage off = Shot(offFolder, offDisc.Folder());
  ASSERT_EQ(on.width, 640);
  ASSERT_EQ(off.width, 640);

  constexpr std::uint32_t kSky = 0xB8D8F0;
  constexpr std::uint32_t kPlane = 0xF8F8F8;  // drawn unlit: white
  constexpr std::uint32_t kPost = 0x685858;   // its side away from the Sun
  constexpr std::uint32_t kWall = 0x685858;
  struct Case {
    int x, y;
    std::uint32_t on, off;
    const char* what;
  } cases[] = {
      {100, 178, kSky, kPlane, "the occluder plane on the wall"},
      {250, 188, 0x706868, kPlane, "the occluder plane's right part, before the near fog post far behind"},
      {150, 128, kSky, kPost, "the post's top over the plane"},
      {270, 123, kSky, kPost, "the post's top, right"},
      {160, 225, kWall, kWall, "the wall, right of the crate before it"},
      {400, 100, kSky, kSky, "the sky right of them"},
      // In the circle shadow of the soldier standing right of it, which the ecosystem's shadow texture lays on
      // the sand whatever the occlusion (0xF8E8D8 in the open).
      {300, 330, 0xD0C8B8, 0xD0C8B8, "the ground in a circle shadow"},
  };
  for (const Case& c : cases) {
    for (const int y : {c.y, c.y + 1}) {
      EXPECT_EQ(tsRgb(on, c.x, y), c.on) << "on: " << c.what << " at " << c.x << "," << y << ": " << std::hex
                                       << tsRgb(on, c.x, y);
      EXPECT_EQ(tsRgb(off, c.x, y), c.off) << "off: " << c.what << " at " << c.x << "," << y << ": " << std::hex
                                         << tsRgb(off, c.x, y);
    }
  }
}

}  // namespace occlusionPictureTest
