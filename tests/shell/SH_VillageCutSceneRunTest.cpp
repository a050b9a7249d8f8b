// The village's square cut scene, played headless from the village's image (build/disc/village.iso): walking
// ahead from warp gate 0 takes the robot into the square's trigger, which fires "CS_SampleTrigger"; the
// playlist's script and its serialised twin start together, the HUD goes, the camera cuts to the view across
// the square (the robot and its sidekick on the grass), then to the far side and pans, and at the end returns
// behind the robot with the HUD back. Cross (command 7) skips the scene: both scripts end in that frame.
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_GameProgramRun.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace shVillageCutSceneRunTest {

std::filesystem::path VillageImage() { return ts::BuiltDisc() / "village.iso"; }

std::string VillageCommand(const tsTempDataRoot& folder, const std::string& arguments) {
  return "cd '" + folder.Folder() + "' && '" + ROBOTS_GAME_PROGRAM + "' --disc-image '" + VillageImage().string() +
         "' --no-intro --headless " + arguments + " 2>&1";
}

// Ahead (+x) from frame 10 to 60: into the square's trigger 8 units ahead.
constexpr const char* kIntoTheSquare = "0 0 -\n10 0 - 128 128 128 0\n60 0 - 128 128 128 128\n";
constexpr const char* kScript = "\"Levels/Village/Cinema/SampleTrigger.cs\"";
constexpr const char* kTwin = "\"Levels/Village/Cinema/SampleTrigger.cst\"";

bool Has(const std::string& output, const std::string& line) { return output.find(line + "\n") != std::string::npos; }

// The frame hashes of the run, in order.
std::vector<std::string> Hashes(const std::string& output) {
  std::vector<std::string> hashes;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("frame ", 0) == 0) hashes.push_back(line);
  }
  return hashes;
}

std::uint32_t Rgb(const tlImage& image, int x, int y) { return image.At(x, y) & 0xFFFFFF; }

TEST(VillageCutSceneRun, TheSquaresTriggerPlaysTheSceneWithoutTheHUDAndTheCameraComesBackBehindTheRobot) {
  ASSERT_TRUE(std::filesystem::exists(VillageImage())) << VillageImage();
  tsTempDataRoot folder;
  folder.Write("square.pad", kIntoTheSquare);
  const std::string arguments =
      "--frames 700 --pad-script square.pad --frame-hash --game-screenshot 130 --game-screenshot 300 "
      "--game-screenshot 440";
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(VillageCommand(folder, arguments), output), 0) << output;

  EXPECT_TRUE(Has(output, "gmCreatureTrigger: trigger 2 fires \"CS_SampleTrigger\"")) << output;
  for (const char* name : {kScript, kTwin}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Has(output, std::string("gmCutSceneScript: ") + name + " starts at game frame 57")) << output;
    // Two seconds held across the square, three panning on the far side.
    EXPECT_TRUE(Has(output, std::string("gmCutSceneScript: ") + name + " ends at game frame 206")) << output;
  }
  EXPECT_EQ(output.find("skipped"), std::string::npos);

  const struct {
    int frame;
    const char* what;
    int x, y;
    std::uint32_t rgb;
  } kPixels[] = {
      // The view across the square: sky where the HUD's bar stood, the robot and its sidekick on the grass.
      {130, "no HUD bar", 140, 82, 0xB8D8F0},
      {130, "no HUD rings", 90, 368, 0x488028},
      {130, "the robot", 300, 368, 0xF8F8F8},
      {130, "the sidekick", 348, 346, 0xF8F8F8},
      // Panning on the far side, the figures seen from it.
      {300, "no HUD bar", 140, 82, 0xB8D8F0},
      {300, "a figure from the far side", 376, 328, 0xF8F8F8},
      // Back behind the robot, the HUD's bar and rings again.
      {440, "the HUD bar", 140, 82, 0xF8F8F8},
      {440, "the HUD rings", 90, 368, 0xF8F8F8},
  };
  for (const auto& pixel : kPixels) {
    tlImage picture;
    const std::string file = folder.Folder() + "/game-screenshot-" + std::to_string(pixel.frame) + ".png";
    ASSERT_TRUE(tlReadPng(file, picture)) << file;
    EXPECT_EQ(Rgb(picture, pixel.x, pixel.y), pixel.rgb) << pixel.frame << ": " << pixel.what;
  }

  // A second run draws every refresh alike.
  tsTempDataRoot again;
  again.Write("square.pad", kIntoTheSquare);
  std::string second;
  ASSERT_EQ(testsupport::RunCommand(VillageCommand(again, arguments), second), 0) << second;
  const std::vector<std::string> hashes = Hashes(output);
  ASSERT_GT(hashes.size(), 650u);
  EXPECT_EQ(Hashes(second), hashes);
}

TEST(VillageCutSceneRun, CrossSkipsTheSceneAndBothScriptsEndInThatFrame) {
  ASSERT_TRUE(std::filesystem::exists(VillageImage())) << VillageImage();
  tsTempDataRoot folder;
  folder.Write("skip.pad", std::string(kIntoTheSquare) + "100 0 Cross\n104 0 -\n");
  std::string output;
  ASSERT_EQ(testsupport::RunCommand(VillageCommand(folder, "--frames 500 --pad-script skip.pad --game-screenshot 210"),
                                    output),
            0)
      << output;
  for (const char* name : {kScript, kTwin}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Has(output, std::string("gmCutSceneScript: ") + name + " skipped at game frame 101")) << output;
    EXPECT_TRUE(Has(output, std::string("gmCutSceneScript: ") + name + " ends at game frame 101")) << output;
  }
  tlImage picture;
  ASSERT_TRUE(tlReadPng(folder.Folder() + "/game-screenshot-210.png", picture));
  EXPECT_EQ(Rgb(picture, 140, 82), 0xF8F8F8u) << "the HUD is back at once";
}

}  // namespace shVillageCutSceneRunTest
