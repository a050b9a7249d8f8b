// The village's incidental props, played headless from its own image (build/disc/village.iso): the level's
// incidental scene gathers the eight crates, two barrels and the record drawn by no logic east of the square,
// from the two prototypes of the village's prototype file, and the robot walking up to the first row sees the
// crates standing ahead of it. Two runs show the same pictures; with "enableIncidentals" off nothing is read.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_DiscCopy.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_GameRun.h"
#include "tests/support/TS_PicturePixels.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace shVillageIncidentalsRunTest {

constexpr const char* kGathered =
    "gmIncidentalScene: 11 records and 0 streamlined objects from 2 prototypes, 107 record slots\n";

std::string VillageCommand(const tsTempDataRoot& folder, const std::string& arguments) {
  return "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" +
         (ts::BuiltDisc() / "village.iso").string() + "' --no-intro --headless " + arguments + " 2>&1";
}

// Refresh 1700: the robot stands at (-12, 8) facing east; the crates of the first row (x 14 to 23, their lit
// faces white) stand ahead, one left of the aiming ring and two further left, over the grass and under the sky.
TEST(VillageIncidentalsRun, TheCratesStandEastOfTheSquareAndTwoRunsShowTheSamePictures) {
  tsTempDataRoot folder;
  folder.Write("crates.pad", ts::CheckoutFile("tests/shell/village_crates.pad"));
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(
                VillageCommand(folder, "--frames 1720 --frame-hash --pad-script crates.pad --game-screenshot 1700"),
                output),
            0)
      << output;
  EXPECT_NE(output.find(kGathered), std::string::npos) << output;
  tlImage picture;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-1700.png", picture));
  constexpr std::uint32_t kCrate = 0xF8F8F8;
  const struct {
    int x, y;
    std::uint32_t rgb;
  } pixels[] = {{175, 232, kCrate}, {250, 235, kCrate}, {325, 238, kCrate}, {175, 210, 0xB8D8F0}, {100, 232, 0x407820}};
  for (const auto& p : pixels) EXPECT_EQ(tsRgb(picture, p.x, p.y), p.rgb) << p.x << ", " << p.y;

  std::vector<std::string> hashes = tsFrameHashes(output);
  ASSERT_GT(hashes.size(), 1700u);
  std::string second;
  ASSERT_EQ(testsupport::RunCommand(VillageCommand(folder, "--frames 1200 --frame-hash --pad-script crates.pad"), second),
            0);
  hashes.resize(1200);
  EXPECT_EQ(tsFrameHashes(second), hashes) << "a second run shows the same pictures";
}

// A copy of the village whose configuration switches the incidentals off: neither file is read.
TEST(VillageIncidentalsRun, WithIncidentalsSwitchedOffNothingIsGathered) {
  tsTempDataRoot folder;
  const std::string copy = folder.Folder() + "/copy";
  std::filesystem::create_directories(copy);
  const std::vector<tsDiscChange> changes = {
      {"configs/0_defs.tmd", "\"levelDirectory\" \"\" \"\"", "\"levelDirectory\" \"Levels/Village/\" \"\""},
      {"configs/0_defs.tmd", "\"enableIncidentals\" true", "\"enableIncidentals\" false"}};
  ASSERT_EQ(tsCopyDiscWithChanges(ts::BuiltDisc(), copy, changes), "");
  std::string output;
  ASSERT_EQ(testsupport::RunCommand("cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --data-root '" + copy +
                                        "' --host-files --no-intro --headless --frames 1100 2>&1",
                                    output),
            0)
      << output;
  EXPECT_NE(output.find("gmMorphonCreature: arrives through warp gate 0"), std::string::npos) << output;
  EXPECT_EQ(output.find("gmIncidentalScene:"), std::string::npos) << output;
}

}  // namespace shVillageIncidentalsRunTest
